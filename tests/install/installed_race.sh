#!/usr/bin/env bash
# The installed programs run from their install prefix alone: `cmake --install` into the build's
# prefix, then the installed server and a headless client for one race, started outside the
# source tree with no DASHVALE_DATA. The client must read the installed data folder.
# Usage: installed_race.sh BUILD_DIR PREFIX INSTALLED_DATA_DIR SOURCE_DIR
set -euo pipefail
build="$1" prefix="$2" data="$3" source="$4"

# Only a throw-away prefix is written to; a build for /usr/local skips this test.
case "$prefix" in
  /tmp/* | "$build"/*) ;;
  *) echo "skipped: the install prefix $prefix is not under /tmp or the build directory" \
          "(configure with -DCMAKE_INSTALL_PREFIX=/tmp/... to run it)"; exit 77 ;;
esac
source "$source/scripts/lib/server.sh"

scratch="$(mktemp -d /tmp/dv-installed.XXXXXX)"
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && dv_server_stop "$server_pid"
  rm -rf "$scratch"
}
trap cleanup EXIT

cmake --install "$build" >"$scratch/install.log"
for f in bin/dashvale bin/dashvale-server; do
  [ -x "$prefix/$f" ] || { echo "not installed: $prefix/$f"; exit 1; }
done
for f in texts course match.json menu.json profanity/LICENSE profanity/en.json catalogue.json; do
  [ -e "$data/$f" ] || { echo "not installed: $data/$f"; exit 1; }
done

unset DASHVALE_DATA
cd "$scratch"
dv_server_start "$prefix/bin/dashvale-server" "$scratch/server" "$scratch/server.log"
server_pid="$DV_SERVER_PID"
status=0
DV_LOG_LEVEL=info timeout 90 "$prefix/bin/dashvale" --headless --server "$DV_SERVER_URL" \
  --profile "$scratch/profile" --autopilot --scene SampleScene1 --bot-countdown 3 --until results \
  2>"$scratch/client.log" >/dev/null || status=$?
if [ "$status" -ne 0 ]; then
  echo "the installed client stopped with $status:"
  cat "$scratch/client.log"
  exit 1
fi
grep -F "client: data $data (from the installed data folder)" "$scratch/client.log" ||
  { echo "the installed client did not read $data:"; cat "$scratch/client.log"; exit 1; }
if grep -F "$source/data" "$scratch/client.log"; then
  echo "the installed client used the source tree"
  exit 1
fi
grep -F "client: event results" "$scratch/client.log"
echo "installed programs under $prefix ran one race"
