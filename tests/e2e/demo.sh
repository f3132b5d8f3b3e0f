#!/usr/bin/env bash
# ./x demo [--interactive]: the main job on the local catalogue server, under Wine.
# Starts starsail-server on loopback with the sample catalogue and StarSail.exe (the x86_64 test
# build, whose outside programs are recording doubles) on your display when there is one, else
# on a private Xvfb, and walks the main job: the checks, the system list, the download to 100 %,
# the confirmation, the staged hand-off and the restart request; then prints what the program
# staged and where the screenshots are. --interactive leaves the window to you instead.
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="$ROOT/build/win64"
OUT="$BUILD/demo"
SCENARIO=demo
mkdir -p "$OUT"
. "$ROOT/tests/e2e/lib.sh" "$BUILD" "$OUT"
. "$ROOT/tests/e2e/handoff_runner/scenario_lib.sh"
. "$ROOT/tests/e2e/main_job.sh"

INTERACTIVE=""
[ "${1:-}" = "--interactive" ] && INTERACTIVE=1
trap 'stop_server; wine_stop' EXIT

step "a display"
wine_display || exit 1
echo "   DISPLAY=$DISPLAY$([ -n "$XVFB_PID" ] && echo ' (a private Xvfb: see the screenshots)')"
step "a fresh Wine prefix (Windows 7) with a drive D: for the image"
main_job_prefix demo win7
step "the catalogue server"
start_server "$ROOT/server/sample/root"
echo "   http://127.0.0.1:$SERVER_PORT/Daruze/starsail/ (log: $OUT/server-demo.log)"
STARSAIL_INI=$(local_server_ini "$SERVER_PORT")

if [ -n "$INTERACTIVE" ]; then
  start_program
  echo "StarSail is running; close it to end the demo."
  wait "$PROGRAM_PID"
  exit 0
fi

SHOTS=demo
main_job_walk 2
step "what the program staged"
show_staged
expect_staged_reinstall "$ROOT/server/sample/root/images/Win7_x64.GHO" bcd
echo
echo "The main job ran to the restart request. Screenshots: $OUT/demo-*.png"
