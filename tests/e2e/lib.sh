# Helpers for the e2e scenarios: run the program under Wine and drive it.
# A scenario is called as: scenario.sh BUILD_DIR OUT_DIR; the prefix is OUT_DIR/prefix.
BUILD="$1"
OUT="$2"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$HERE/wine_env.sh"
export WINEPREFIX="$OUT/prefix"
DRIVER="$BUILD/tests/driver.exe"

drive() { "$WINE" "$DRIVER" "$@" | tr -d '\r'; return "${PIPESTATUS[0]}"; }

# Fails the scenario with a message, and a picture of the screen as it was then.
die() {
  echo "FAILED: $*" >&2
  if [ -n "${SCENARIO:-}" ] && "$WINE" "$DRIVER" screenshot 'C:\failed.bmp' >/dev/null 2>&1; then
    convert "$WINEPREFIX/drive_c/failed.bmp" "$OUT/failed-$SCENARIO.png" 2>/dev/null &&
      echo "screen at the failure: $OUT/failed-$SCENARIO.png" >&2
  fi
  exit 1
}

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

# wait_flag NAME FLAG SECONDS: until the control's flags (as `drive flags` prints them) hold FLAG.
wait_flag() { drive wait-flags "$1" "$2" "$3" >/dev/null 2>&1; }

# expect_tint WHAT NAME HUE: the hue the control shows on the screen becomes HUE within 20 s (a
# loaded machine may paint a page a while after it is shown).
expect_tint() {
  local i now=""
  for i in $(seq 40); do
    now=$(drive tint "$2")
    [ "$now" = "$3" ] && { echo "ok: $1 = '$3'"; return 0; }
    sleep 0.5
  done
  die "$1: got '$now', expected '$3'"
}

# A TCP port on loopback that nothing listens on now.
free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# The settings that point the program at a catalogue server on loopback PORT.
local_server_ini() {
  printf '[settings]\ncatalogueBaseUrl=http://127.0.0.1:%s\nresolverBaseUrl=http://127.0.0.1:%s\nofficialSiteUrl=http://127.0.0.1:%s/\n' "$1" "$1" "$1"
}

# start_server ROOT [OPTIONS...]: starsail-server on a free loopback port serving ROOT (the
# sample's keys); sets SERVER_PORT and SERVER_PID. The same port is served again after stop_server.
SERVER_BIN="$(cd "$HERE/../.." && pwd)/build/native/server/starsail-server"
start_server() {
  SERVER_PORT=${SERVER_PORT:-$(free_port)}
  local root=$1; shift
  "$SERVER_BIN" --root "$root" --listen "127.0.0.1:$SERVER_PORT" "$@" >>"$OUT/server-$SCENARIO.log" 2>&1 &
  SERVER_PID=$!
  local i
  for i in $(seq 50); do
    curl -sf "http://127.0.0.1:$SERVER_PORT/Daruze/starsail/updata.ini" >/dev/null && return 0
    sleep 0.2
  done
  die "the catalogue server did not start"
}
stop_server() { kill "$SERVER_PID" 2>/dev/null; wait "$SERVER_PID" 2>/dev/null; }

# A copy of the sample catalogue to change for one scenario (the images are linked, not copied).
SAMPLE_ROOT="$(cd "$HERE/../.." && pwd)/server/sample/root"
sample_root_copy() {
  local dest="$OUT/root-$SCENARIO"
  rm -rf "$dest"; cp -r "$SAMPLE_ROOT" "$dest"
  rm -rf "$dest/images"; ln -s "$SAMPLE_ROOT/images" "$dest/images"
  echo "$dest"
}
