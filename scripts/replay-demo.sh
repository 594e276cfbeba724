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
set -euo pipefail
# The game starts in the caller's folder, where relative paths of its
# arguments (a screenshot's) then land.
caller=$PWD
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build/run "-DCMAKE_BUILD_TYPE=Release -DSKATE_TESTS=OFF" skate sample_data ovq_demo_service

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

cp -r build/run/data "$work/data"
build/run/tools/ovq_demo_service/ovq_demo_service "$work/data" "${UPLOAD_MS:-3000}" > "$work/service.out" &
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
root=$PWD
cd "$caller"
"$root/run.sh" --data "$work/data" --documents "$work/Documents" --music "$work/data/music" --service-port "$port" "$@"
