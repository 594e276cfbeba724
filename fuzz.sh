#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz and runs one:
#   ./fuzz.sh TARGET [SECONDS]     e.g. ./fuzz.sh fuzz_registry 600
# New findings and interesting inputs go to build/fuzz/corpus/TARGET; the
# committed seeds in fuzz/corpus/<name>/ are read but never written.
set -euo pipefail
cd "$(dirname "$0")"
if [ $# -lt 1 ]; then
  echo "usage: $0 TARGET [SECONDS]; targets:" >&2
  ls fuzz/fuzz_*.cpp 2>/dev/null | xargs -n1 basename | sed 's/\.cpp$//' >&2
  exit 2
fi
target=$1
seconds=${2:-60}
scripts/install-deps.sh clang libclang-rt-dev
CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKATE_FUZZ=ON > /dev/null
cmake --build build/fuzz --target "$target" -j "$(nproc)"
work=build/fuzz/corpus/$target
mkdir -p "$work"
exec "build/fuzz/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
  "$work" "fuzz/corpus/${target#fuzz_}"
