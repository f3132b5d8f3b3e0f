# shellcheck shell=bash
# 1. A large file on disk served by starsail-server: plain throughput on loopback. The tools
# take turns for ROUNDS rounds and each is credited with its best run, since the machine is
# shared with whatever else runs on it.

bench_large_file() {
  local source=$WORK/root/large.img url=$STARSAIL_URL/large.img n=$CONNECTIONS _
  local engine_runs=() aria_runs=() curl_runs=()
  truncate -s "$LARGE_SIZE" "$source"
  heading "1. Large file on disk, $(size_text "$LARGE_SIZE"), served by starsail-server, best of $ROUNDS"
  for _ in $(seq "$ROUNDS"); do
    engine_runs+=("$(fetch_engine "$url" "$n" "$source")")
    aria_runs+=("$(fetch_aria2c "$url" "$n" "$source")")
    curl_runs+=("$(fetch_curl "$url" "$source")")
  done
  local engine aria curl
  engine=$(least "${engine_runs[@]}") aria=$(least "${aria_runs[@]}") curl=$(least "${curl_runs[@]}")
  report_download engine "$n" "$engine" "$LARGE_SIZE" "runs: ${engine_runs[*]}"
  report_download aria2c "$n" "$aria" "$LARGE_SIZE" "runs: ${aria_runs[*]}"
  report_download curl 1 "$curl" "$LARGE_SIZE" "runs: ${curl_runs[*]}"
  local vs_aria vs_curl
  vs_aria=$(speedup "$engine" "$aria") vs_curl=$(speedup "$engine" "$curl")
  summary_row "large file: engine / aria2c ($n conn)" "$vs_aria" ">= 1x" "$(meets "$vs_aria" '>=' 1)"
  summary_row "large file: engine / curl" "$vs_curl" "-" "-"
}
