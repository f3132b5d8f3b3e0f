# shellcheck shell=bash
# 5. The catalogue loader with the headless kit on the fake machine's network, 100 ms added to
# every request: a list of 30 items with two pictures each (pictures one after the other
# against the parallel fetch), and a list of 5,000 items whose pictures all answer 404, timed
# until the list is complete.

bench_catalogue() {
  local items=${BENCH_CATALOGUE_ITEMS:-30} big=${BENCH_CATALOGUE_BIG_ITEMS:-5000} delay=${BENCH_CATALOGUE_DELAY_MS:-100}
  local line sequential parallel list big_list
  heading "5. Catalogue load, $delay ms per request"
  line=$("$BUILD/bench/catalogue_load" "$items" "$delay")
  sequential=$(sed -n 's/.*sequential_s=\([0-9.]*\).*/\1/p' <<<"$line")
  parallel=$(sed -n 's/.*parallel_s=\([0-9.]*\).*/\1/p' <<<"$line")
  list=$(sed -n 's/.*list_s=\([0-9.]*\).*/\1/p' <<<"$line")
  printf '  %s items, two pictures each:\n' "$items"
  printf '    list complete                %8.3f s\n    last picture, one at a time  %8.3f s\n    last picture, fetched ahead  %8.3f s  (%s requests at once)\n' \
    "$list" "$sequential" "$parallel" "$(sed -n 's/.*fetches=\([0-9]*\).*/\1/p' <<<"$line")"
  line=$("$BUILD/bench/catalogue_load" "$big" "$delay" missing)
  big_list=$(sed -n 's/.*list_s=\([0-9.]*\).*/\1/p' <<<"$line")
  printf '  %s items, every picture missing:\n    list complete                %8.3f s\n' "$big" "$big_list"
  summary_row "catalogue of $items items, last picture" "${parallel} s (one at a time ${sequential} s)" "<= 1.5 s" \
    "$(meets "$parallel" '<=' 1.5)"
  summary_row "catalogue of $big items to 状态：就绪" "${big_list} s" "<= 3 s" "$(meets "$big_list" '<=' 3)"
}
