#!/usr/bin/env bash
# Tries the social overlay by hand against servers of its own on 127.0.0.1:
# a Prosody chat server (the chat tests' configuration, written by the
# xmpp_test_server tool) with the accounts alice and bob, and the demo player
# service (ovq_demo_service) serving alice's canned account. The game runs
# through ./run.sh on a copy of the sample data whose "oconf.bar" the service
# wrote, with --service-port and --chat-port; both servers are stopped by
# process id when it ends. Arguments go to the game:
#   scripts/overlay-demo.sh                      # in a window: log in as alice, password PassWord
#   scripts/overlay-demo.sh --headless --frames 600 --screenshot shot.png
set -euo pipefail
# The game starts in the caller's folder, where relative paths of its
# arguments (a screenshot's) then land.
caller=$PWD
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build/run "-DCMAKE_BUILD_TYPE=Release -DSKATE_TESTS=OFF" skate sample_data ovq_demo_service xmpp_test_server

work=$(mktemp -d)
prosody_pid=""
service_pid=""
stop() {
  for pid in $service_pid $prosody_pid; do
    kill -TERM "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
  done
  rm -rf "$work"
}
trap stop EXIT

listening() { (exec 3<> "/dev/tcp/127.0.0.1/$1") 2> /dev/null; }
# Waits at most 10 s for the condition.
await() {
  for _ in $(seq 100); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}

chat_port=15222
while listening "$chat_port"; do chat_port=$((chat_port + 1)); done
config=$(build/run/tools/servicedoubles/xmpp_test_server write-config "$work/xmpp" "$chat_port")
# Prosody's own output goes to the work folder, shown only when it fails.
for account in "alice PassWord" "bob bobpw"; do
  read -r user password <<< "$account"
  if ! prosodyctl --config "$config" register "$user" test.localhost "$password" >> "$work/prosody.out" 2>&1; then
    echo "overlay-demo: the chat account $user cannot be made:" >&2
    cat "$work/prosody.out" >&2
    exit 1
  fi
done
prosody --config "$config" -F >> "$work/prosody.out" 2>&1 &
prosody_pid=$!
if ! await listening "$chat_port"; then
  echo "overlay-demo: the chat server did not start:" >&2
  cat "$work/prosody.out" "$work/xmpp/prosody.log" >&2 || true
  exit 1
fi

cp -r build/run/data "$work/data"
build/run/tools/ovq_demo_service/ovq_demo_service "$work/data" > "$work/service.out" &
service_pid=$!
service_port() { sed -n 's/^port //p' "$work/service.out"; }
service_started() { [ -n "$(service_port)" ]; }
if ! await service_started; then
  echo "overlay-demo: the player service did not start" >&2
  exit 1
fi
echo "overlay-demo: player service on 127.0.0.1:$(service_port), chat on 127.0.0.1:$chat_port"

port=$(service_port)
root=$PWD
cd "$caller"
"$root/run.sh" --data "$work/data" --documents "$work/Documents" --photos "$work/data/photos" \
  --music "$work/data/music" --service-port "$port" --chat-port "$chat_port" "$@"
