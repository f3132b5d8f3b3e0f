# shellcheck shell=bash
# 10. The program's first second: from the start of StarSail.exe under Wine to its main window
# on the screen complete (pictures, skin, every control painted), as the program logs it
# ("first window shown complete N ms after the start", N counted from the process's creation),
# and from the launch of Wine to that line, which adds Wine's own start. ROUNDS starts in one
# fresh prefix; the first pays for Wine's warm-up. Needs the x86_64 build (build/win64).

bench_first_paint() {
  local exe=$ROOT/build/win64/bin/StarSail.exe
  heading "10. First complete paint under Wine, $ROUNDS starts"
  if [ ! -x /usr/lib/wine/wine64 ] || [ ! -f "$exe" ]; then
    echo "  skipped: needs wine64 and $exe (cmake --build --preset win64)"
    summary_row "first complete paint under Wine" "skipped" "-" "-"
    return
  fi
  (
    # shellcheck source=/dev/null
    . "$ROOT/tests/e2e/wine_env.sh"
    trap wine_stop EXIT
    wine_display || exit 1
    wine_fresh_prefix "$WORK/prefix-first-paint"
    local dir=$WINEPREFIX/drive_c/StarSail inside=() outside=() round start line i program
    mkdir -p "$dir"
    cp "$exe" "$dir/"
    printf '[settings]\ncatalogueBaseUrl=%s\nresolverBaseUrl=%s\n' "$STARSAIL_URL" "$STARSAIL_URL" >"$dir/StarSail.ini"
    for ((round = 0; round < ROUNDS; round++)); do
      rm -f "$dir/StarSail.log"
      start=$EPOCHREALTIME
      ( cd "$dir" && exec "$WINE" 'C:\StarSail\StarSail.exe' ) >/dev/null 2>&1 &
      program=$!
      line=""
      for ((i = 0; i < 2400; i++)); do  # two minutes at most
        line=$(grep -ao 'first window shown complete [0-9-]* ms' "$dir/StarSail.log" 2>/dev/null | head -n1 || true)
        [ -n "$line" ] && break
        sleep 0.05
      done
      outside+=("$(seconds_since "$start")")
      /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
      wait "$program" 2>/dev/null || true  # only the program: the display runs on
      if [ -z "$line" ]; then
        echo "  round $((round + 1)): the program logged no complete paint"
        continue
      fi
      inside+=("$(echo "$line" | tr -dc '0-9-')")
      printf '  round %d: %6s ms in the process, %7.3f s from the launch of Wine\n' "$((round + 1))" \
        "${inside[-1]}" "${outside[-1]}"
    done
    if [ "${#inside[@]}" -eq 0 ]; then
      summary_row "first complete paint under Wine" "no figure" "-" "-"
    else
      local best_inside best_outside
      best_inside=$(printf '%s\n' "${inside[@]}" | sort -n | head -n1)
      best_outside=$(least "${outside[@]}")
      summary_row "first complete paint under Wine" "${best_inside} ms (launch: $(printf '%.2f' "$best_outside") s)" \
        "-" "-"
    fi
    declare -p SUMMARY | sed 's/^declare -a/declare -ga/' >"$WORK/first_paint.summary"
  )
  # The rows were added in a subshell (it owns Wine's display and prefix): carried back.
  # shellcheck source=/dev/null
  [ -f "$WORK/first_paint.summary" ] && . "$WORK/first_paint.summary"
}
