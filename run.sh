#!/usr/bin/env bash
# Installs what is missing, builds the optimised program and the sample game
# data in build/run and starts it; arguments go to the program, which runs on
# the sample data (build/run/data/_packMac), with the sample photo library
# (build/run/data/photos) and music folder (build/run/data/music), unless
# --data is given. The program starts in the folder this script was started
# from, so relative paths in its arguments (--screenshot, --input-script and
# the files its "shot" lines write, --data, --documents) are taken from there.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
(
  cd "$root"
  scripts/install-deps.sh
  scripts/build.sh build/run "-DCMAKE_BUILD_TYPE=Release -DSKATE_TESTS=OFF" skate sample_data
)
for arg in "$@"; do
  if [ "$arg" = "--data" ]; then
    exec "$root/build/run/main/skate" "$@"
  fi
done
exec "$root/build/run/main/skate" --data "$root/build/run/data" --photos "$root/build/run/data/photos" --music "$root/build/run/data/music" "$@"
