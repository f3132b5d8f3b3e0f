# shellcheck shell=bash
# 5. Bytes fetched beyond the file in a clean download: the counting server, without a rate
# limit, reports what its clients received; anything past the file's size was fetched twice
# (pieces split while their bytes were on the way).

bench_overfetch() {
  local source=$WORK/root/overfetch.img n=$CONNECTIONS before after extra
  truncate -s "$LARGE_SIZE" "$source"
  start_throttle_server "$source" 0
  heading "5. Fetched beyond the file, $(size_text "$LARGE_SIZE"), unthrottled counting server"
  before=$(throttle_sent)
  fetch_engine "$THROTTLE_URL/overfetch.img" "$n" "$source" >/dev/null
  after=$(throttle_sent)
  extra=$((after - before - LARGE_SIZE))
  echo "  engine: clients received $(mib $((after - before))) for $(mib "$LARGE_SIZE"): $(mib "$extra") beyond the file"
  before=$after
  fetch_aria2c "$THROTTLE_URL/overfetch.img" "$n" "$source" >/dev/null
  after=$(throttle_sent)
  echo "  aria2c: clients received $(mib $((after - before))) for $(mib "$LARGE_SIZE"): $(mib $((after - before - LARGE_SIZE))) beyond the file"
  rm -f "$source"
  summary_row "clean download: fetched beyond the file" "$(mib "$extra")" "-" "-"
}
