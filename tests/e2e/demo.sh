#!/usr/bin/env bash
# ./x demo: the local catalogue server on loopback and StarSail.exe under Wine pointed at it.
# With a display the program stays up for you to use; without one it runs on a private Xvfb
# and a scripted tour writes screenshots to the folder it names.
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="$ROOT/build/win64"
OUT="$BUILD/demo"
SCENARIO=demo
mkdir -p "$OUT"
. "$ROOT/tests/e2e/lib.sh" "$BUILD" "$OUT"

INTERACTIVE=""
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then INTERACTIVE=1; fi

PORT=${STARSAIL_DEMO_PORT:-8080}  # the sample catalogue names this port
SERVER="$ROOT/build/native/server/starsail-server"
"$SERVER" --listen "127.0.0.1:$PORT" >"$OUT/server.log" 2>&1 &
SERVER_PID=$!
cleanup() { kill "$SERVER_PID" 2>/dev/null; wine_stop; }
trap cleanup EXIT
sleep 0.5
kill -0 "$SERVER_PID" 2>/dev/null || { cat "$OUT/server.log"; echo "the server did not start" >&2; exit 1; }
echo "catalogue server: http://127.0.0.1:$PORT/Daruze/starsail/ (log: $OUT/server.log)"

wine_display || exit 1
echo "preparing a fresh Wine prefix..."
wine_fresh_prefix "$OUT/prefix"
STARSAIL_INI="[settings]
catalogueBaseUrl=http://127.0.0.1:$PORT
resolverBaseUrl=http://127.0.0.1:$PORT
officialSiteUrl=http://127.0.0.1:$PORT/
"
start_program
drive wait-window "星帆一键重装系统" 60 >/dev/null || die "the main window did not appear"
echo "StarSail is running (version $(drive caption 超级按钮EX_版本))"
screenshot demo-1-home
drive click 超级按钮EX_开始重装 >/dev/null; sleep 2
screenshot demo-2-check
echo "network: $(drive caption 超级按钮EX_云)  status: $(drive caption 超级按钮EX_状态)"

if [ -n "$INTERACTIVE" ]; then
  echo "The program is on your display; close it to end the demo."
  wait "$PROGRAM_PID"
else
  drive click 窗口EX1#3 >/dev/null && drive answer 确定 10 >/dev/null
  wait_program_exit 30
  echo "screenshots: $OUT/demo-*.png"
fi
