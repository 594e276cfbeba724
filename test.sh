#!/usr/bin/env bash
# Installs what is missing, builds every test, fuzz seed runner and benchmark
# with AddressSanitizer and UndefinedBehaviourSanitizer in build/test, and
# runs ctest; arguments go to ctest (./test.sh -L automat runs one area).
# clang-format is for the check that every source follows .clang-format;
# mold links the test programs in a third of the GNU linker's time.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh clang-format mold
scripts/build.sh build/test "-DCMAKE_BUILD_TYPE=Debug -DSKATE_TESTS=ON -DSKATE_SANITIZE=ON"
cd build/test
ctest --output-on-failure -j "$(nproc)" "$@"
