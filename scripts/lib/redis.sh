# Sourced by scripts/test: starts a throw-away Redis on loopback for the tests (the relay
# directory shared by several dashvale-server processes) and exports DV_TEST_REDIS_URL;
# dv_redis_stop stops it by its pid and removes its files. Nothing is saved to disk.

dv_redis_start() {
  command -v redis-server >/dev/null || { echo "redis: redis-server not found" >&2; return 1; }
  DV_REDIS_DIR="$(mktemp -d /tmp/dv-redis.XXXXXX)"
  local port
  port="$(python3 - <<'PY' 2>/dev/null || echo 56379
import socket
s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()
PY
)"
  redis-server --bind 127.0.0.1 --port "$port" --save '' --appendonly no --dir "$DV_REDIS_DIR" \
    --daemonize yes --pidfile "$DV_REDIS_DIR/redis.pid" --logfile "$DV_REDIS_DIR/redis.log" >/dev/null \
    || { cat "$DV_REDIS_DIR/redis.log" >&2; return 1; }
  for _ in $(seq 50); do
    [ "$(redis-cli -h 127.0.0.1 -p "$port" ping 2>/dev/null)" = "PONG" ] && break
    sleep 0.1
  done
  [ "$(redis-cli -h 127.0.0.1 -p "$port" ping 2>/dev/null)" = "PONG" ] || { cat "$DV_REDIS_DIR/redis.log" >&2; return 1; }
  export DV_TEST_REDIS_URL="redis://127.0.0.1:$port"
  echo "redis: test server on 127.0.0.1:$port"
}

dv_redis_stop() {
  [ -n "${DV_REDIS_DIR:-}" ] || return 0
  if [ -f "$DV_REDIS_DIR/redis.pid" ]; then
    local pid; pid="$(cat "$DV_REDIS_DIR/redis.pid")"
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fi
  rm -rf "$DV_REDIS_DIR"
  DV_REDIS_DIR=""
}
