# shellcheck shell=bash
# 2. A server that holds each connection to a fixed rate: where segmenting pays.

bench_throttled() {
  local source=$WORK/throttled.img n=$CONNECTIONS engine aria curl
  head -c "$THROTTLE_SIZE" /dev/urandom >"$source"
  start_throttle_server "$source" "$THROTTLE_RATE"
  local url=$THROTTLE_URL/throttled.img
  heading "2. Throttled server, $(size_text "$THROTTLE_SIZE"), $(mib "$THROTTLE_RATE")/s per connection"
  engine=$(fetch_engine "$url" "$n" "$source"); report_download engine "$n" "$engine" "$THROTTLE_SIZE"
  aria=$(fetch_aria2c "$url" "$n" "$source"); report_download aria2c "$n" "$aria" "$THROTTLE_SIZE"
  curl=$(fetch_curl "$url" "$source"); report_download curl 1 "$curl" "$THROTTLE_SIZE"
  local vs_aria vs_curl
  vs_aria=$(speedup "$engine" "$aria") vs_curl=$(speedup "$engine" "$curl")
  summary_row "throttled: engine ($n conn) / curl" "$vs_curl" ">= 5x" "$(meets "$vs_curl" '>=' 5)"
  summary_row "throttled: engine / aria2c ($n conn)" "$vs_aria" ">= 1x" "$(meets "$vs_aria" '>=' 1)"
}
