#!/usr/bin/env bash
# Configures and builds one build folder with Ninja, showing progress on one
# line (a line every tenth of the way when the output is no terminal) and
# keeping the whole log in FOLDER/build.log; on a failure it prints the log's
# errors.
# Usage: scripts/build.sh FOLDER "CMAKE OPTIONS" [TARGET...]
# SKATE_BUILD_JOBS sets how many jobs run at once (default: one a core).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
option_text=$2
read -r -a options <<<"$option_text"
shift 2
targets=()
for target in "$@"; do targets+=(--target "$target"); done

# A folder another generator configured is configured afresh.
if [ -f "$dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$dir/CMakeCache.txt"; then
  rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
fi
mkdir -p "$dir"
log=$dir/build.log
# Lets ccache share results between checkouts in different folders.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
# Configured only when the folder is new or the options changed: Ninja runs
# CMake again by itself when a CMake file or a globbed folder changes.
stamp=$dir/.configure-options
if [ ! -f "$dir/build.ninja" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$option_text" ]; then
  rm -f "$stamp"
  if ! cmake -S . -B "$dir" -G Ninja "${options[@]}" >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
  fi
  printf '%s' "$option_text" >"$stamp"
else
  : >"$log"
fi

echo "building $dir (the whole log: $log)"
terminal=0
[ -t 1 ] && terminal=1
set +e
NINJA_STATUS="[%f/%t] " cmake --build "$dir" "${targets[@]}" -j "${SKATE_BUILD_JOBS:-$(nproc)}" 2>&1 | tee -a "$log" |
  awk -v terminal="$terminal" '
    match($0, /^\[[0-9]+\/[0-9]+\]/) {
      split(substr($0, 2, RLENGTH - 2), step, "/")
      if (terminal) { printf "\r%s %3d%%", substr($0, 1, RLENGTH), 100 * step[1] / step[2]; fflush() }
      else if (int(10 * step[1] / step[2]) > shown) { shown = int(10 * step[1] / step[2]); print substr($0, 1, RLENGTH); fflush() }
    }
    END { if (terminal) printf "\n" }'
status=${PIPESTATUS[0]}
set -e
if [ "$status" -ne 0 ]; then
  echo "the build failed; its errors (all of it in $log):" >&2
  grep -E -A5 '^FAILED:|error:|undefined reference' "$log" | head -120 >&2
  exit "$status"
fi
