# Helpers for the e2e scenarios: run the program under Wine and drive it.
# A scenario is called as: scenario.sh BUILD_DIR OUT_DIR; the prefix is OUT_DIR/prefix.
BUILD="$1"
OUT="$2"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$HERE/wine_env.sh"
export WINEPREFIX="$OUT/prefix"
DRIVER="$BUILD/tests/driver.exe"

drive() { "$WINE" "$DRIVER" "$@" | tr -d '\r'; return "${PIPESTATUS[0]}"; }

# Fails the scenario with a message.
die() { echo "FAILED: $*" >&2; exit 1; }

expect_eq() {  # expect_eq WHAT ACTUAL EXPECTED
  [ "$2" = "$3" ] || die "$1: got '$2', expected '$3'"
  echo "ok: $1 = '$3'"
}

# Copies the program into a fresh folder of the prefix and starts it in the background;
# PROGRAM_PID is the Wine process running it.
start_program() {
  local dir="$WINEPREFIX/drive_c/StarSail"
  rm -rf "$dir"; mkdir -p "$dir"
  cp "$BUILD/bin/StarSail.exe" "$dir/"
  [ -n "${STARSAIL_INI:-}" ] && printf '%s' "$STARSAIL_INI" > "$dir/StarSail.ini"
  ( cd "$dir" && exec "$WINE" 'C:\StarSail\StarSail.exe' ) >"$OUT/program-$SCENARIO.log" 2>&1 &
  PROGRAM_PID=$!
}

# Waits for the program's Wine process to end; fails after SECONDS.
wait_program_exit() {
  local seconds=${1:-30} i
  for i in $(seq $((seconds * 10))); do
    kill -0 "$PROGRAM_PID" 2>/dev/null || return 0
    sleep 0.1
  done
  die "the program is still running after ${seconds}s"
}

# Saves a screenshot as OUT/NAME.png.
screenshot() {
  drive screenshot "C:\\shot.bmp" || die "screenshot failed"
  convert "$WINEPREFIX/drive_c/shot.bmp" "$OUT/$1.png" && rm -f "$WINEPREFIX/drive_c/shot.bmp"
  echo "screenshot: $OUT/$1.png"
}
