# shellcheck shell=bash
# 5. A catalogue of 30 items with two pictures each, 100 ms added to every request: the real
# loader with the headless kit on the fake machine's network, pictures one after the other
# against the parallel fetch ahead.

bench_catalogue() {
  local items=${BENCH_CATALOGUE_ITEMS:-30} delay=${BENCH_CATALOGUE_DELAY_MS:-100} line sequential parallel
  heading "5. Catalogue load, $items items with two pictures each, $delay ms per request"
  line=$("$BUILD/bench/catalogue_load" "$items" "$delay")
  sequential=$(sed -n 's/.*sequential_s=\([0-9.]*\).*/\1/p' <<<"$line")
  parallel=$(sed -n 's/.*parallel_s=\([0-9.]*\).*/\1/p' <<<"$line")
  printf '  one picture at a time  %8.3f s\n  fetched ahead          %8.3f s  (%s requests at once)\n' \
    "$sequential" "$parallel" "$(sed -n 's/.*fetches=\([0-9]*\).*/\1/p' <<<"$line")"
  summary_row "catalogue of $items items to 状态：就绪" "${parallel} s (one at a time ${sequential} s)" "<= 1.5 s" \
    "$(meets "$parallel" '<=' 1.5)"
}
