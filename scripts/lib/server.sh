# Sourced by scripts/play and the tests that run the programs: a dashvale-server on loopback.

# dv_server_start BINARY DATA_DIR LOG [OPTION...]: starts the server on free loopback ports in a session of
# its own (a Ctrl-C in the terminal reaches only what stops it by pid) and without the caller's
# open files (a lock the caller holds must not live on in the server), waits for its HTTP
# address and sets DV_SERVER_PID and DV_SERVER_URL. Options after LOG override the defaults.
dv_server_start() {
  local bin="$1" data="$2" log="$3" port=""
  mkdir -p "$data"
  (
    for fd in /proc/$BASHPID/fd/*; do
      fd="${fd##*/}"
      if [ "$fd" -gt 2 ]; then eval "exec $fd>&-"; fi
    done
    exec setsid "$bin" --data-dir "$data" --http 127.0.0.1:0 --relay 127.0.0.1:0 --chat 127.0.0.1:0 \
      "${@:4}" >"$log" 2>&1 </dev/null
  ) &
  DV_SERVER_PID=$!
  for _ in $(seq 150); do
    port="$(sed -n 's/^listening http 127\.0\.0\.1:\([0-9][0-9]*\)$/\1/p' "$log")"
    if [ -n "$port" ]; then
      DV_SERVER_URL="http://127.0.0.1:$port"
      return 0
    fi
    kill -0 "$DV_SERVER_PID" 2>/dev/null || break
    sleep 0.1
  done
  echo "dashvale-server did not start; its log ($log):" >&2
  cat "$log" >&2
  dv_server_stop "$DV_SERVER_PID"
  return 1
}

# dv_server_answers URL: the server at URL is up and answers.
dv_server_answers() {
  curl -sf --max-time 2 "$1/time" >/dev/null 2>&1
}

# dv_server_stop PID: asks the server to stop (SIGTERM) and waits up to five seconds for it.
dv_server_stop() {
  local pid="$1"
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
}
