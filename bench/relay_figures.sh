#!/bin/sh
# The relay's figures and their ratios to bare ENet, all from one run on this machine:
#   bench/relay_figures.sh [BUILD_DIR] [SECONDS]
# runs enet_echo (echo and forwarder) and relay_load (in-process workers, then against a
# dashvale-server of its own on free loopback ports, stopped by its pid), saves every JSON line
# in BUILD_DIR/relay_figures.jsonl and prints the table of figures, ratios and goals.
set -eu
build=$(cd "${1:-build}" && pwd)
seconds=${2:-10}
bench="$build/bench"
out="$build/relay_figures.jsonl"
: > "$out"

run() {  # NAME PROGRAM ARGS...: the program's last line (its JSON) tagged with NAME
    name=$1
    shift
    echo "== $name: $*" >&2
    line=$("$@" 2>/dev/null | tail -n 1) || true
    echo "$line" >&2
    printf '{"run":"%s","figures":%s}\n' "$name" "${line:-null}" >> "$out"
}

run echo "$bench/enet_echo" --mode echo --seconds "$seconds"
run relay_1 "$bench/relay_load" --direct --rooms 1 --seconds "$seconds"
run relay_100 "$bench/relay_load" --direct --rooms 100 --seconds "$seconds"
run forward_100 "$bench/enet_echo" --mode forward --rooms 100 --seconds "$seconds"
run forward_800 "$bench/enet_echo" --mode forward --rooms 800 --seconds "$seconds"
run relay_800 "$bench/relay_load" --direct --rooms 800 --seconds "$seconds"
run relay_2800_w4 "$bench/relay_load" --direct --rooms 2800 --threads 4 --seconds "$seconds"
run relay_1000_30hz_w4 "$bench/relay_load" --direct --rooms 1000 --rate 30 --threads 4 --seconds "$seconds"

# Against the real server: its CPU per 1,000 clients and memory per room.
data=$(mktemp -d /tmp/dv-relay-figures-XXXXXX)
"$build/apps/dashvale-server/dashvale-server" --data-dir "$data/data" --http 127.0.0.1:0 --relay-threads 4 > "$data/out" 2> "$data/err" &
server=$!
http=""
for _ in $(seq 1 100); do
    http=$(sed -n 's/^listening http //p' "$data/out")
    [ -n "$http" ] && break
    sleep 0.1
done
if [ -n "$http" ]; then
    run server_300_w4 "$bench/relay_load" --server "http://$http" --server-pid "$server" --rooms 300 --seconds "$seconds"
fi
kill "$server" 2>/dev/null || true
wait "$server" 2>/dev/null || true
rm -rf "$data"

python3 - "$out" <<'PY'
import json, sys
runs = {}
for line in open(sys.argv[1]):
    r = json.loads(line)
    runs[r["run"]] = r["figures"] or {}
def f(run, key):
    v = runs.get(run, {}).get(key)
    return v if isinstance(v, (int, float)) else None
def ratio(a, b):
    return f"{a / b:.2f}" if a is not None and b else "-"
def per_core(run):
    d, c = f(run, "delivered_per_s"), f(run, "server_cpu_percent")
    return d / (c / 100) if d and c else None
def held(run):
    return "yes" if f(run, "lost_reliable") == 0 and (f(run, "via_server_p99_us") or 1e9) < 5000 else "no"
echo = f("echo", "round_trip_p50_us")
rows = [
    ("via-server p50, 1 room (us)", f("relay_1", "via_server_p50_us"), f"echo {echo}", ratio(f("relay_1", "via_server_p50_us"), echo), "<= 1.5x echo"),
    ("via-server p50, 100 rooms (us)", f("relay_100", "via_server_p50_us"), f"echo {echo}", ratio(f("relay_100", "via_server_p50_us"), echo), "<= 1.5x echo"),
    ("via-server p50, 100 rooms, vs the forwarder's (us)", f("relay_100", "via_server_p50_us"), f"forwarder {f('forward_100', 'round_trip_p50_us')}", ratio(f("relay_100", "via_server_p50_us"), f("forward_100", "round_trip_p50_us")), "-"),
    ("p99 at 800 rooms, vs the forwarder's (us)", f("relay_800", "via_server_p99_us"), f"forwarder {f('forward_800', 'round_trip_p99_us')}", ratio(f("relay_800", "via_server_p99_us"), f("forward_800", "round_trip_p99_us")), "-"),
    ("deliveries/s per core, 800 rooms", per_core("relay_800"), f"forwarder {per_core('forward_800') or 0:.0f}", ratio(per_core("relay_800"), per_core("forward_800")), ">= 0.60"),
    ("CPU us per delivery, 800 rooms", f("relay_800", "cpu_us_per_delivery"), f"forwarder {f('forward_800', 'cpu_us_per_delivery')}", ratio(f("relay_800", "cpu_us_per_delivery"), f("forward_800", "cpu_us_per_delivery")), "-"),
    ("datagrams per delivery, 800 rooms", f("relay_800", "datagrams_per_delivery"), f"forwarder {f('forward_800', 'datagrams_per_delivery')}", "-", "-"),
    ("800 rooms, 1 worker: p99 us / lost / held", f"{f('relay_800', 'via_server_p99_us')} / {f('relay_800', 'lost_reliable')}", "-", held("relay_800"), "p99 < 5 ms, 0 lost"),
    ("2800 rooms, 4 workers: p99 us / lost / held", f"{f('relay_2800_w4', 'via_server_p99_us')} / {f('relay_2800_w4', 'lost_reliable')}", "-", held("relay_2800_w4"), "p99 < 5 ms, 0 lost"),
    ("1000 rooms 30 Hz, 4 workers: p99 us / lost / held", f"{f('relay_1000_30hz_w4', 'via_server_p99_us')} / {f('relay_1000_30hz_w4', 'lost_reliable')}", "-", held("relay_1000_30hz_w4"), "p99 < 5 ms, 0 lost"),
    ("server CPU % per 1,000 clients (300 rooms, 4 workers)", f("server_300_w4", "server_cpu_percent_per_1000_clients"), "-", "-", "-"),
    ("server RSS KiB per room", f("server_300_w4", "server_rss_kb_per_room"), "-", "-", "-"),
]
print(f"{'figure':55} {'relay':>22} {'bare ENet':>20} {'ratio':>7}  goal")
for name, value, bare, r, goal in rows:
    v = (f"{value:.0f}" if value >= 100 else f"{value:.3g}") if isinstance(value, float) else str(value)
    print(f"{name:55} {v:>22} {bare:>20} {r:>7}  {goal}")
PY
