#!/usr/bin/env bash
# Installs what is missing, builds the optimised program in build/run and
# starts it; arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
# Lets ccache share results between checkouts in different folders.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
cmake -S . -B build/run -DCMAKE_BUILD_TYPE=Release -DSKATE_TESTS=OFF > /dev/null
cmake --build build/run --target skate -j "$(nproc)"
exec build/run/main/skate "$@"
