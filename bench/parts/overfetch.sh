# shellcheck shell=bash
# 5. Bytes fetched beyond the file in a clean download: the counting server, without a rate
# limit, reports what its clients received; anything past the file's size was fetched twice
# (pieces split while their bytes were on the way).

bench_overfetch() {
  local source=$WORK/root/overfetch.img n=$CONNECTIONS tool before after requests seconds extra=""
  truncate -s "$LARGE_SIZE" "$source"
  start_throttle_server "$source" 0
  heading "5. Fetched beyond the file, $(size_text "$LARGE_SIZE"), unthrottled counting server"
  for tool in engine aria2c; do
    before=$(throttle_sent) requests=$(throttle_requests)
    seconds=$("fetch_$tool" "$THROTTLE_URL/overfetch.img" "$n" "$source")
    after=$(throttle_sent) requests=$(($(throttle_requests) - requests))
    report_download "$tool" "$n" "$seconds" "$LARGE_SIZE" \
      "$(mib $((after - before - LARGE_SIZE))) beyond the file, $requests requests"
    [ -n "$extra" ] || extra=$((after - before - LARGE_SIZE))
  done
  rm -f "$source"
  summary_row "clean download: fetched beyond the file" "$(mib "$extra")" "-" "-"
}
