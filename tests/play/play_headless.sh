#!/usr/bin/env bash
# scripts/play without a display, on the programs of this build: two players at once (the second
# joins the first one's server with a profile of its own), each through the login and one race
# to its results; the last one out stops the server. Then the first player again, now known,
# through the login to the menu and a race.
# Usage: play_headless.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir="$1" build="$2"
scratch="$(mktemp -d /tmp/dv-play.XXXXXX)"
home="$scratch/xdg/dashvale"
cleanup() {
  # A server the plays failed to stop is stopped here, by its pid.
  if [ -f "$home/server.env" ]; then kill "$(sed -n 's/^pid=//p' "$home/server.env")" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
export XDG_DATA_HOME="$scratch/xdg"
unset DISPLAY WAYLAND_DISPLAY
play=("$source_dir/scripts/play" --no-build --build-dir "$build")

fail() {
  echo "$1"
  for f in "$scratch"/*.out; do echo "--- $f"; cat "$f"; done
  exit 1
}
expect() {  # FILE TEXT...: each text is in the file
  local file="$1"
  shift
  for text in "$@"; do grep -qF -- "$text" "$scratch/$file" || fail "$file lacks: $text"; done
}

"${play[@]}" >"$scratch/first.out" 2>&1 &
first=$!
for _ in $(seq 200); do [ -f "$home/server.env" ] && break; sleep 0.1; done
[ -f "$home/server.env" ] || fail "the first play started no server"
server_pid="$(sed -n 's/^pid=//p' "$home/server.env")"
"${play[@]}" >"$scratch/second.out" 2>&1 &
second=$!
a=0 b=0
wait "$first" || a=$?
wait "$second" || b=$?
[ "$a" -eq 0 ] && [ "$b" -eq 0 ] || fail "the plays ended with $a and $b"
for f in first.out second.out; do
  expect "$f" "headless on the autopilot" "autopilot: nickname" "client: event Tutorial" "client: event race-start" \
    "client: event results" "the race is over"
done
expect first.out "player p1"
expect second.out "player p2" "joining the dashvale-server already running"
kill -0 "$server_pid" 2>/dev/null && fail "the server (pid $server_pid) outlived both plays"
[ -f "$home/server.env" ] && fail "server.env outlived the server"

"${play[@]}" >"$scratch/again.out" 2>&1 || fail "the second round ended with $?"
expect again.out "player p1" "login: Logged in as a known player" "client: event Menu" "client: event results"
echo "two players raced and the first came back"
