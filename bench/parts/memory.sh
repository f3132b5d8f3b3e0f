# shellcheck shell=bash
# 4. Peak resident memory of the process running the engine over a large download.

bench_memory() {
  local source=$WORK/root/memory.img n=$CONNECTIONS seconds
  truncate -s "$MEMORY_SIZE" "$source"
  heading "4. Peak memory, $(size_text "$MEMORY_SIZE") from starsail-server"
  seconds=$(fetch_engine "$STARSAIL_URL/memory.img" "$n" "$source")
  report_download engine "$n" "$seconds" "$MEMORY_SIZE"
  local kib
  kib=$(sed -n 's/.*peak_rss_kib=\([0-9]*\).*/\1/p' "$WORK/client.log")
  rm -rf "$OUT" "$source"
  summary_row "peak memory, $(size_text "$MEMORY_SIZE") image" "$(mib $((kib * 1024)))" "< 64 MiB" \
    "$(meets "$kib" '<' $((64 * 1024)))"
}
