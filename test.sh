#!/usr/bin/env bash
# Installs what is missing, builds every test, fuzz seed runner and benchmark
# with AddressSanitizer and UndefinedBehaviourSanitizer in build/test, and
# runs ctest; arguments go to ctest (./test.sh -L automat runs one area).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
# Lets ccache share results between checkouts in different folders.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DSKATE_TESTS=ON -DSKATE_SANITIZE=ON > /dev/null
cmake --build build/test -j "$(nproc)"
cd build/test
ctest --output-on-failure -j "$(nproc)" "$@"
