# shellcheck shell=bash
# 6. Where splitting a piece between connections stops paying: the throttled server answers
# each request after a delay, as a distant server does, and every third connection gets a
# quarter of the rate, so that pieces end unevenly; the engine runs with several floors for a
# split (min_segment_kib). A lower floor shortens the end of a download while the delay of the
# new request is worth it; each split wastes what the cut request had on its way.

bench_split_floor() {
  local source=$WORK/split.img n=$CONNECTIONS floor before after requests seconds
  head -c "$THROTTLE_SIZE" /dev/urandom >"$source"
  start_throttle_server "$source" "$THROTTLE_RATE" "$SPLIT_DELAY" 3
  heading "6. Split floor, $(size_text "$THROTTLE_SIZE"), $(mib "$THROTTLE_RATE")/s per connection (every third a quarter), answers after $SPLIT_DELAY s"
  for floor in $SPLIT_FLOORS; do
    before=$(throttle_sent) requests=$(throttle_requests)
    engine_command "$THROTTLE_URL/split.img" "$n"
    ENGINE_CMD+=(--setting "min_segment_kib=$floor")
    seconds=$(fresh_fetch "$source" "${ENGINE_CMD[@]}")
    after=$(throttle_sent) requests=$(($(throttle_requests) - requests))
    report_download engine "$n" "$seconds" "$THROTTLE_SIZE" \
      "min_segment_kib=$floor: $(mib $((after - before - THROTTLE_SIZE))) beyond the file, $requests requests"
  done
  rm -f "$source"
}
