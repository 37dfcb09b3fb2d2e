# Sourced by scripts/test: starts a throw-away PostgreSQL cluster on loopback for the tests and
# exports DV_TEST_PG_URL; dv_pg_stop stops it and removes its files.
# As root, pg_ctl refuses to run, so the cluster belongs to the postgres user.

dv_pg_bin() {
  local dir
  dir="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)"
  [ -n "$dir" ] && echo "$dir"
}

dv_pg_free_port() {
  python3 - <<'PY' 2>/dev/null || echo 55432
import socket
s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()
PY
}

dv_pg_start() {
  local bin; bin="$(dv_pg_bin)" || { echo "postgres: server binaries not found" >&2; return 1; }
  DV_PG_DIR="$(mktemp -d /tmp/dv-pg.XXXXXX)"
  DV_PG_PORT="$(dv_pg_free_port)"
  local password; password="$(head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n')"
  local run=()
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres:postgres "$DV_PG_DIR"
    run=(su postgres -s /bin/bash -c)
  else
    run=(bash -c)
  fi
  printf '%s\n' "$password" > "$DV_PG_DIR/.pw" && chmod 600 "$DV_PG_DIR/.pw"
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$DV_PG_DIR/.pw"
  "${run[@]}" "'$bin/initdb' -D '$DV_PG_DIR/data' -U dv --pwfile='$DV_PG_DIR/.pw' -A scram-sha-256 >'$DV_PG_DIR/initdb.log' 2>&1" \
    || { cat "$DV_PG_DIR/initdb.log" >&2; return 1; }
  "${run[@]}" "'$bin/pg_ctl' -D '$DV_PG_DIR/data' -l '$DV_PG_DIR/server.log' -w -t 60 \
      -o \"-c listen_addresses=127.0.0.1 -p $DV_PG_PORT -k '$DV_PG_DIR' -c fsync=off\" start >/dev/null" \
    || { cat "$DV_PG_DIR/server.log" >&2; return 1; }
  PGPASSWORD="$password" "$bin/createdb" -h 127.0.0.1 -p "$DV_PG_PORT" -U dv dashvale_test
  export DV_TEST_PG_URL="postgresql://dv:$password@127.0.0.1:$DV_PG_PORT/dashvale_test"
  echo "postgres: test cluster on 127.0.0.1:$DV_PG_PORT"
}

dv_pg_stop() {
  [ -n "${DV_PG_DIR:-}" ] || return 0
  local bin; bin="$(dv_pg_bin)"
  if [ "$(id -u)" -eq 0 ]; then
    su postgres -s /bin/bash -c "'$bin/pg_ctl' -D '$DV_PG_DIR/data' -m fast -w stop >/dev/null 2>&1" || true
  else
    "$bin/pg_ctl" -D "$DV_PG_DIR/data" -m fast -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$DV_PG_DIR"
  DV_PG_DIR=""
}
