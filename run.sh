#!/usr/bin/env bash
# Installs what is missing, builds the optimised program and the sample game
# data in build/run and starts it; arguments go to the program, which runs on
# the sample data (build/run/data/_packMac), with the sample photo library
# (build/run/data/photos) and music folder (build/run/data/music), unless
# --data is given.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh build/run "-DCMAKE_BUILD_TYPE=Release -DSKATE_TESTS=OFF" skate sample_data
for arg in "$@"; do
  if [ "$arg" = "--data" ]; then
    exec build/run/main/skate "$@"
  fi
done
exec build/run/main/skate --data build/run/data --photos build/run/data/photos --music build/run/data/music "$@"
