#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz and runs one:
#   ./fuzz.sh TARGET [SECONDS [LIBFUZZER OPTIONS...]]
#   e.g. ./fuzz.sh fuzz_automat 600 -runs=1000000
#   ./fuzz.sh --help (or -h) prints the usage and the targets
# SKATE_BUILD_JOBS sets how many compile jobs the build runs (default: one a
# core). The build goes through scripts/build.sh (Ninja, its log in
# build/fuzz/build.log), so the compiler cache serves objects another
# checkout built, whatever its folder.
# New findings and interesting inputs go to build/fuzz/corpus/TARGET, crash
# and time-out inputs to build/fuzz/crashes/TARGET/; the committed seeds in
# fuzz/corpus/<name>/ are read but never written. An input that runs longer
# than 10 seconds counts as a hang.
set -euo pipefail
cd "$(dirname "$0")"
targets=$(ls fuzz/fuzz_*.cpp 2>/dev/null | xargs -n1 basename | sed 's/\.cpp$//')
usage() {
  echo "usage: $0 TARGET [SECONDS [OPTIONS]]; targets:"
  echo "$targets"
}
case "${1:-}" in
  -h | --help)
    usage
    exit 0
    ;;
  "")
    usage >&2
    exit 2
    ;;
esac
target=$1
# An unknown name is answered before anything is installed or built.
if ! grep -qxF -- "$target" <<<"$targets"; then
  echo "$0: no fuzz target named \"$target\"" >&2
  usage >&2
  exit 2
fi
seconds=${2:-60}
shift $(( $# < 2 ? $# : 2 ))
scripts/install-deps.sh clang libclang-rt-dev
CC=clang CXX=clang++ scripts/build.sh build/fuzz "-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKATE_FUZZ=ON" "$target"
work=build/fuzz/corpus/$target
crashes=build/fuzz/crashes/$target
mkdir -p "$work" "$crashes"
exec "build/fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$crashes/" "$@" "$work" "fuzz/corpus/${target#fuzz_}"
