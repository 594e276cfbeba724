#!/usr/bin/env bash
# Tries the replay upload by hand against the demo player service on
# 127.0.0.1 (ovq_demo_service, with its video site): the game runs through
# ./run.sh on a copy of the sample data whose "oconf.bar" the service wrote,
# with --service-port and an empty Documents folder of its own; the service
# is stopped by process id when the game ends, and what it took is printed.
# Arguments go to the game:
#   scripts/replay-demo.sh          # in a window: ride, pause, Replay, Upload; the account alice, password PassWord
#   scripts/replay-demo.sh --headless --fixed-time --input-script tests/e2e/replay.script
# UPLOAD_MS (default 3000) is how long the service takes to answer an upload.
# A run with --input-script plays tests/e2e/replay.script's way, whose Cancel
# comes while the first upload waits for its answer: the service then takes
# the first upload whole and never answers it, so no answer can come before
# the Cancel however slowly the frames come.
# SKATE_DEMO_TREE=DIR runs the game, the sample data and the service of the
# build folder DIR, built already, and builds nothing (the end-to-end test
# runs the test tree's this way).
set -euo pipefail
# The game starts in the caller's folder, where relative paths of its
# arguments (a screenshot's) then land.
caller=$PWD
cd "$(dirname "$0")/.."
if [ -n "${SKATE_DEMO_TREE:-}" ]; then
  tree=$(cd "$SKATE_DEMO_TREE" && pwd)
  game=$tree/main/skate
else
  scripts/install-deps.sh
  scripts/build.sh build/run "-DCMAKE_BUILD_TYPE=Release -DSKATE_TESTS=OFF" skate sample_data ovq_demo_service
  tree=$PWD/build/run
  game=$PWD/run.sh
fi
held=0
for arg in "$@"; do
  if [ "$arg" = "--input-script" ]; then held=1; fi
done

work=$(mktemp -d)
service_pid=""
stop() {
  if [ -n "$service_pid" ]; then
    kill -TERM "$service_pid" 2> /dev/null || true
    wait "$service_pid" 2> /dev/null || true
    grep '^upload ' "$work/service.out" | sed 's/^/replay-demo: /' || true
  fi
  rm -rf "$work"
}
trap stop EXIT

cp -r "$tree/data" "$work/data"
"$tree/tools/ovq_demo_service/ovq_demo_service" "$work/data" "${UPLOAD_MS:-3000}" "$held" > "$work/service.out" &
service_pid=$!
service_port() { sed -n 's/^port //p' "$work/service.out"; }
for _ in $(seq 100); do
  if [ -n "$(service_port)" ]; then break; fi
  sleep 0.1
done
if [ -z "$(service_port)" ]; then
  echo "replay-demo: the player service did not start" >&2
  exit 1
fi
echo "replay-demo: player service on 127.0.0.1:$(service_port)"

port=$(service_port)
cd "$caller"
"$game" --data "$work/data" --documents "$work/Documents" --music "$work/data/music" --service-port "$port" "$@"
