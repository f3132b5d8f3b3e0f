# shellcheck shell=bash
# The servers the benchmarks download from, on free loopback ports. stop_servers ends them.

SERVER_PIDS=()

# Prints what the sed expression captures from FILE once the server has written it, waiting
# up to SECONDS (default 10).
wait_for_line() {
  local file=$1 expression=$2 value _
  for _ in $(seq $((${3:-10} * 20))); do
    value=$(sed -n "$expression" "$file")
    if [ -n "$value" ]; then echo "$value"; return 0; fi
    sleep 0.05
  done
  echo "no start-up line in $file:" >&2
  cat "$file" >&2
  return 1
}

# starsail-server over the folder ROOT; sets STARSAIL_URL.
start_starsail_server() {
  local log=$WORK/starsail-server.log
  : >"$WORK/keys.txt"
  "$BUILD/server/starsail-server" --root "$1" --keys "$WORK/keys.txt" --listen 127.0.0.1:0 >"$log" 2>&1 &
  SERVER_PIDS+=($!)
  STARSAIL_URL=http://127.0.0.1:$(wait_for_line "$log" 's|.*http://127.0.0.1:\([0-9]*\)/.*|\1|p')
}

# nginx over the folder ROOT through server/nginx/serve.sh, a worker per core; sets NGINX_URL.
# Started by root it runs as nobody, who must be able to reach the folder.
start_nginx_server() {
  local log=$WORK/nginx.log
  chmod a+rx "$WORK"
  "$ROOT/server/nginx/serve.sh" --root "$1" --keys "$WORK/keys.txt" --listen 127.0.0.1:0 --workers "$(nproc)" >"$log" 2>&1 &
  SERVER_PIDS+=($!)
  NGINX_URL=http://127.0.0.1:$(wait_for_line "$log" 's|.*on http://127.0.0.1:\([0-9]*\)/.*|\1|p' 60)
}

# bench/throttle_server.py serving FILE at RATE bytes/s per connection, each answer after DELAY
# seconds (default 0), every SLOW_EVERY-th connection at a quarter of the rate (default 0:
# none); sets THROTTLE_URL.
start_throttle_server() {
  local log=$WORK/throttle-server-${1##*/}.log
  python3 "$ROOT/bench/throttle_server.py" "$1" "$2" "${3:-0}" "${4:-0}" >"$log" 2>&1 &
  SERVER_PIDS+=($!)
  THROTTLE_URL=http://127.0.0.1:$(wait_for_line "$log" '1s/^\([0-9]*\)$/\1/p')
}

# The body bytes the clients of the throttling server at THROTTLE_URL have received so far.
throttle_sent() { curl -sSf "$THROTTLE_URL/sent"; }
# The requests for its file the throttling server at THROTTLE_URL has answered so far.
throttle_requests() { curl -sSf "$THROTTLE_URL/requests"; }

stop_servers() {
  local pid
  for pid in "${SERVER_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${SERVER_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  SERVER_PIDS=()
}
