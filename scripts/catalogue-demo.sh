#!/usr/bin/env bash
# Tries the promotion catalogue by hand against the build's stand-in
# catalogue service (vuv_serve) on 127.0.0.1: it serves the sample data's
# "vuv_service" folder (the configuration, a newer pack, a demo's files) and
# answers the redirector's links and the review form. The game runs through
# ./run.sh with --catalogue-host and --link-host naming it, on an empty
# Documents folder of its own (so each run downloads afresh); the service is
# stopped by process id when the game ends. Arguments go to the game:
#   scripts/catalogue-demo.sh                    # in a window: More games on the main menu
#   scripts/catalogue-demo.sh --headless --fixed-time --input-script tests/e2e/catalogue.script
set -euo pipefail
# The game starts in the caller's folder, where relative paths of its
# arguments (a screenshot's, a script's) then land.
caller=$PWD
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build/run "-DCMAKE_BUILD_TYPE=Release -DSKATE_TESTS=OFF" skate sample_data vuv_serve

work=$(mktemp -d)
service_pid=""
stop() {
  if [ -n "$service_pid" ]; then
    kill -TERM "$service_pid" 2> /dev/null || true
    wait "$service_pid" 2> /dev/null || true
  fi
  rm -rf "$work"
}
trap stop EXIT

build/run/tools/vuv_serve/vuv_serve build/run/data/vuv_service > "$work/service.out" &
service_pid=$!
# "vuv_serve: DIR on http://127.0.0.1:PORT", once it listens (at most 10 s).
service_url() { sed -n 's|^vuv_serve: .* on \(http://127\.0\.0\.1:[0-9]*\)$|\1|p' "$work/service.out"; }
for _ in $(seq 100); do
  [ -n "$(service_url)" ] && break
  sleep 0.1
done
url=$(service_url)
if [ -z "$url" ]; then
  echo "catalogue-demo: the catalogue service did not start" >&2
  exit 1
fi
echo "catalogue-demo: catalogue service on $url"

root=$PWD
cd "$caller"
"$root/run.sh" --documents "$work/Documents" --catalogue-host "$url" --link-host "$url" "$@"
