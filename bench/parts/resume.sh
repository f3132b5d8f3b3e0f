# shellcheck shell=bash
# 3. Resume after a kill at half way: the engine is killed (SIGKILL) once half the file is on
# disk, started again with IsResume 1, and the throttling server's count of the bytes its
# clients received shows how much was fetched twice.

bench_resume() {
  local source=$WORK/resume.img n=$CONNECTIONS
  head -c "$RESUME_SIZE" /dev/urandom >"$source"
  start_throttle_server "$source" "$THROTTLE_RATE"
  heading "3. Resume after kill -9 at half way, $(size_text "$RESUME_SIZE"), $(mib "$THROTTLE_RATE")/s per connection"
  rm -rf "$OUT" && mkdir -p "$OUT"
  engine_command "$THROTTLE_URL/resume.img" "$n"
  local before after on_disk
  before=$(throttle_sent)
  { timeout "$FETCH_TIMEOUT" "${ENGINE_CMD[@]}" --resume --kill-at 0.5 >"$WORK/killed.log" 2>&1; } 2>/dev/null || true
  on_disk=$(sed -n 's/^killed bytes=//p' "$WORK/killed.log")
  if [ -z "$on_disk" ]; then
    echo "bench: the first run was not killed at half way:" >&2
    cat "$WORK/killed.log" >&2
    return 1
  fi
  echo "  killed with $(mib "$on_disk") on disk; left behind: $(cd "$OUT" && echo *)"
  timed_fetch "$source" "${ENGINE_CMD[@]}" --resume >/dev/null
  after=$(throttle_sent)
  local again=$((after - before - RESUME_SIZE)) segment=$((RESUME_SIZE / n))
  echo "  resumed to the end: the server sent $(mib $((after - before))) for $(mib "$RESUME_SIZE")"
  echo "  fetched again: $(mib "$again"), $(awk -v b="$again" -v r=$((n * THROTTLE_RATE)) 'BEGIN { printf "%.1f", b / r }') s" \
       "of the server's $(mib $((n * THROTTLE_RATE)))/s (the engine's journal lags by up to its checkpoint_ms)"
  summary_row "resume: fetched again" "$(mib "$again")" "< 1 segment" "$(meets "$again" '<' "$segment")"
  summary_row "resume: one segment (file / $n conn)" "$(mib "$segment")" "-" "-"
}
