#!/usr/bin/env bash
# Builds the test tree cold, with the compiler cache off, in a scratch folder
# and prints the wall and CPU time, the ten slowest compiles and links and the
# folder's size: the figures to compare before and after a build change.
# Usage: scripts/build-times.sh [JOBS [FOLDER]]   (default: every core, build/times)
# Run it pinned to fewer cores (taskset -c 0,1 scripts/build-times.sh 2) for a
# small machine's figure.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}
dir=${2:-build/times}
scripts/install-deps.sh >/dev/null
rm -rf "$dir"
export CCACHE_DISABLE=1
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSKATE_TESTS=ON -DSKATE_SANITIZE=ON >/dev/null
if ! /usr/bin/time -f '%e %U %S' -o "$dir/time.txt" \
    cmake --build "$dir" -j "$jobs" >"$dir/build.log" 2>&1; then
  echo "build failed, see $dir/build.log" >&2
  exit 1
fi
read -r wall user sys <"$dir/time.txt"

# .ninja_log rows: start and end in milliseconds, mtime, output, hash.
slowest() {
  awk -F'\t' 'NR > 1 { printf "%8.1f s  %s\n", ($2 - $1) / 1000, $4 }' "$dir/.ninja_log" |
    grep -E "$1" | sort -rn | awk 'NR <= 10'
}

echo "jobs:        $jobs on $(nproc) cores"
echo "wall:        $wall s"
echo "cpu:         $user s user + $sys s system"
awk -v u="$user" -v s="$sys" 'BEGIN { printf "2-core estimate: %.0f min (cpu / 2)\n", (u + s) / 2 / 60 }'
echo "objects:     $(grep -c '\.o$' <(cut -f4 "$dir/.ninja_log"))"
echo "folder:      $(du -sh "$dir" | cut -f1)"
echo "slowest compiles:"
slowest '\.o$'
echo "slowest links:"
slowest '(\.so|\.a|/[^./]+)$'
