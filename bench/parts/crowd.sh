# shellcheck shell=bash
# 7. Many clients at once, as after a new image is announced: CROWD_CLIENTS engines, each a
# process of its own with CONNECTIONS connections, download the same CROWD_SIZE image at the
# same moment, from nginx (the scale-out path, server/nginx) and from starsail-server. The
# aggregate is every byte over the time until the last client is done; the slowest client is
# what the unluckiest user waits.

# Starts every client, waits for all and checks their files. The clients wait behind a lock
# until all of them are started, so that they begin together. Prints "SPAN SLOWEST FASTEST
# WALL": from the first transfer's start to the last one's end, the longest and the shortest
# transfer, and the time from the release to the last client's exit.
crowd_run() {  # URL SOURCE
  local url=$1 source=$2 gate=$WORK/crowd.gate gate_fd i released pids=()
  rm -rf "$OUT" && mkdir -p "$OUT"
  sync
  exec {gate_fd}>"$gate"
  flock -x "$gate_fd"
  for i in $(seq "$CROWD_CLIENTS"); do
    mkdir -p "$OUT/$i"
    flock -s "$gate" timeout "$FETCH_TIMEOUT" "$BUILD/bench/engine_fetch" --library "$BUILD/engine/libxldl.so" \
      --url "$url" --folder "$OUT/$i" --name "${source##*/}" --connections "$CONNECTIONS" \
      >"$OUT/$i.log" 2>&1 {gate_fd}>&- &
    pids+=($!)
  done
  released=$EPOCHREALTIME
  flock -u "$gate_fd"
  exec {gate_fd}>&-
  for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
      echo "bench: crowd client $((i + 1)) failed:" >&2
      cat "$OUT/$((i + 1)).log" >&2
      return 1
    fi
  done
  local wall
  wall=$(seconds_since "$released")
  for i in $(seq "$CROWD_CLIENTS"); do
    cmp -s "$source" "$OUT/$i/${source##*/}" || { echo "bench: crowd client $i saved other bytes" >&2; return 1; }
  done
  cat "$OUT"/*.log | awk -v wall="$wall" '
    { for (f = 1; f <= NF; ++f) { split($f, kv, "="); v[kv[1]] = kv[2] } }
    NR == 1 || v["started_at"] < first { first = v["started_at"] }
    NR == 1 || v["ended_at"] > last { last = v["ended_at"] }
    NR == 1 || v["seconds"] > slowest { slowest = v["seconds"] }
    NR == 1 || v["seconds"] < fastest { fastest = v["seconds"] }
    END { printf "%.3f %.3f %.3f %s\n", last - first, slowest, fastest, wall }'
  rm -rf "$OUT"
}

bench_crowd() {
  local source=$WORK/root/crowd.img total=$((CROWD_CLIENTS * CROWD_SIZE)) server url span slowest fastest wall
  truncate -s "$CROWD_SIZE" "$source"
  heading "7. $CROWD_CLIENTS clients at once, $(size_text "$CROWD_SIZE") each ($CONNECTIONS connections each)"
  for server in $CROWD_SERVERS; do
    case "$server" in
      nginx)
        if ! command -v nginx >/dev/null && [ ! -x /usr/sbin/nginx ]; then echo "  nginx: not installed, left out"; continue; fi
        start_nginx_server "$WORK/root"; url=$NGINX_URL/crowd.img ;;
      starsail-server) url=$STARSAIL_URL/crowd.img ;;
      *) echo "bench: unknown crowd server $server" >&2; return 1 ;;
    esac
    read -r span slowest fastest wall <<<"$(crowd_run "$url" "$source")"
    printf '  %-16s aggregate %-14s slowest client %8.3f s  fastest %8.3f s  (transfers over %.3f s, all exited %.3f s after the start)\n' \
      "$server" "$(rate "$total" "$span")" "$slowest" "$fastest" "$span" "$wall"
    summary_row "crowd of $CROWD_CLIENTS via $server: aggregate" "$(rate "$total" "$span")" "-" "-"
    summary_row "crowd of $CROWD_CLIENTS via $server: slowest" "$slowest s (fastest $fastest s)" "-" "-"
  done
  rm -f "$source"
}
