# shellcheck shell=bash
# 8. Over an emulated internet link (bench/link_relay.py: a round trip, TCP slow start per
# connection, a cap per connection, one shared line) from nginx: the engine and aria2c take
# turns for ROUNDS rounds at each round trip of LINK_RTTS. Each is credited with its best total
# time and its best time until 90 % of the line was in use; the bytes fetched beyond the file are
# the engine's most in any run. Then, at the first round trip, each is killed (SIGKILL) once
# 40 to 60 % of the file has crossed the line (a point drawn afresh for each pair of kills: at a
# fixed point the kill falls at the same moment between two of a tool's saves every time) and
# started again to continue, LINK_KILLS times in turn: what crossed the line beyond the file's
# size was fetched again, and each is credited with its median.
# aria2c saves its control file every second then (--auto-save-interval=1, its most frequent).

start_link_relay() {  # UPSTREAM RTT; sets LINK_PORT and LINK_CONTROL
  local log=$WORK/link-relay-$2.log
  python3 "$ROOT/bench/link_relay.py" --upstream "$1" --rtt "$2" --conn-rate "$LINK_CONN_RATE" \
    --line-rate "$LINK_LINE_RATE" >"$log" 2>&1 &
  SERVER_PIDS+=($!)
  LINK_PORT=$(wait_for_line "$log" '1s/^\([0-9]*\)$/\1/p')
  LINK_CONTROL=$(wait_for_line "$log" '2s/^\([0-9]*\)$/\1/p')
}

# Sends one line to the relay's control socket and prints its answer.
link_ask() {
  local fd answer
  exec {fd}<>"/dev/tcp/127.0.0.1/$LINK_CONTROL"
  echo "$1" >&"$fd"
  read -r answer <&"$fd"
  exec {fd}>&-
  echo "$answer"
}

link_fetched() { link_ask stats | sed -n 's/.*fetched=\([0-9]*\).*/\1/p'; }
link_t90() { link_ask stats | sed -n 's/.*t90=\([^ ]*\).*/\1/p'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

aria2c_link_command() {  # URL CONNECTIONS; sets ARIA_CMD
  ARIA_CMD=(aria2c -q -x "$2" -s "$2" -k 1M --file-allocation=falloc --allow-overwrite=true -c
            --auto-save-interval=1 --auto-file-renaming=false -d "$OUT" -o "$(basename "$1")" "$1")
}

# One tool, killed once PERCENT of the file crossed the line, then run to the end; prints the
# bytes that crossed the line beyond the file's size.
link_kill_and_resume() {  # TOOL URL SOURCE PERCENT
  local tool=$1 url=$2 source=$3 percent=$4 command pid
  rm -rf "$OUT" && mkdir -p "$OUT"
  if [ "$tool" = engine ]; then
    engine_command "$url" "$CONNECTIONS"
    command=("${ENGINE_CMD[@]}" --resume)
  else
    aria2c_link_command "$url" "$CONNECTIONS"
    command=("${ARIA_CMD[@]}")
  fi
  link_ask reset >/dev/null
  "${command[@]}" >"$WORK/killed.log" 2>&1 &
  pid=$!
  while [ "$(link_fetched)" -lt $((LINK_SIZE / 100 * percent)) ]; do
    if ! kill -0 "$pid" 2>/dev/null; then echo "bench: $tool ended before half way" >&2; return 1; fi
    sleep 0.02
  done
  kill -9 "$pid"
  wait "$pid" 2>/dev/null || true
  timed_fetch "$source" "${command[@]}" >/dev/null
  echo $(($(link_fetched) - LINK_SIZE))
}

bench_link() {
  if ! command -v nginx >/dev/null && [ ! -x /usr/sbin/nginx ]; then echo "  nginx: not installed, link left out"; return 0; fi
  local source=$WORK/root/link.img n=$CONNECTIONS rtt tool _ first_rtt=""
  head -c "$LINK_SIZE" /dev/urandom >"$source"
  start_nginx_server "$WORK/root"
  local floor
  floor=$(awk -v s="$LINK_SIZE" -v r="$LINK_LINE_RATE" 'BEGIN { printf "%.2f", s / r }')
  heading "8. Emulated internet link, $(size_text "$LINK_SIZE") from nginx, $(mib "$LINK_CONN_RATE")/s per connection," \
          "a line of $(awk -v r="$LINK_LINE_RATE" 'BEGIN { printf "%.0f", r * 8 / 1e6 }') Mbit/s (floor $floor s), best of $ROUNDS"
  for rtt in $LINK_RTTS; do
    start_link_relay "${NGINX_URL#http://}" "$rtt"
    local url=http://127.0.0.1:$LINK_PORT/link.img ms
    ms=$(awk -v r="$rtt" 'BEGIN { printf "%d", r * 1000 }')
    declare -A times=() t90s=() runs=()
    local beyond=0
    for _ in $(seq "$ROUNDS"); do
      for tool in engine aria2c; do
        link_ask reset >/dev/null
        local seconds t90 extra
        seconds=$("fetch_$tool" "$url" "$n" "$source")
        t90=$(link_t90) extra=$(($(link_fetched) - LINK_SIZE))
        runs[$tool]+="$seconds/$t90 "
        [ "$tool" = engine ] && [ "$extra" -gt "$beyond" ] && beyond=$extra
        times[$tool]=$(least "$seconds" ${times[$tool]:-})
        [ "$t90" = - ] || t90s[$tool]=$(least "$t90" ${t90s[$tool]:-})
      done
    done
    echo "  round trip $ms ms (runs: total s / s to 90 % of the line)"
    for tool in engine aria2c; do
      report_download "$tool" "$n" "${times[$tool]}" "$LINK_SIZE" "90 % of the line after ${t90s[$tool]:--} s; runs: ${runs[$tool]}"
    done
    echo "  engine fetched beyond the file: $(mib "$beyond") at most"
    local total_ratio t90_ratio
    total_ratio=$(ratio "${times[engine]}" "${times[aria2c]}")
    t90_ratio=$(ratio "${t90s[engine]:-0}" "${t90s[aria2c]:-0}")
    case "$ms" in
      100) summary_row "link ${ms} ms: time to 90 % engine/aria2c" "$t90_ratio" "<= 0.75" "$(meets "$t90_ratio" '<=' 0.75)"
           summary_row "link ${ms} ms: total engine/aria2c" "$total_ratio" "<= 0.98" "$(meets "$total_ratio" '<=' 0.98)" ;;
      300) summary_row "link ${ms} ms: total engine/aria2c" "$total_ratio" "<= 0.96" "$(meets "$total_ratio" '<=' 0.96)" ;;
      *) summary_row "link ${ms} ms: total engine/aria2c" "$total_ratio" "-" "-"
         summary_row "link ${ms} ms: time to 90 % engine/aria2c" "$t90_ratio" "-" "-" ;;
    esac
    summary_row "link ${ms} ms: fetched beyond the file" "$(mib "$beyond")" "< 0.5 MiB" "$(meets "$beyond" '<' 524288)"
    unset times t90s runs
    if [ -z "$first_rtt" ]; then
      first_rtt=$rtt
      local engine_again=() aria_again=() engine_median aria_median
      local percent
      for _ in $(seq "$LINK_KILLS"); do
        percent=$((40 + RANDOM % 21))  # the same point for both: anywhere between two of their saves
        engine_again+=("$(link_kill_and_resume engine "$url" "$source" "$percent")")
        aria_again+=("$(link_kill_and_resume aria2c "$url" "$source" "$percent")")
      done
      engine_median=$(median "${engine_again[@]}") aria_median=$(median "${aria_again[@]}")
      echo "  killed at 40-60 % and continued, fetched again (median of ${#engine_again[@]}):" \
           "engine $(mib "$engine_median") (runs: $(mibs "${engine_again[@]}")), aria2c $(mib "$aria_median") (runs: $(mibs "${aria_again[@]}"))"
      summary_row "link ${ms} ms: fetched again after a kill" "$(mib "$engine_median")" "< aria2c's" \
                  "$(meets "$engine_median" '<' "$aria_median") (aria2c $(mib "$aria_median"))"
    fi
  done
  rm -f "$source"
}
