# Sourced by the hand-off scenarios after tests/e2e/lib.sh. The restart they end in ends every
# process of a prefix, so each scenario has a prefix of its own: the recorder stands in for the
# outside programs (bcdedit, diskpart, ghost32, attrib), drive D: is a folder of the scenario,
# and handoff_runner.exe sits in C:\StarSail, where it keeps its hand-off record.
STAND_INS="$BUILD/payload/handoff"

# handoff_prefix NAME WINDOWS-VERSION
handoff_prefix() {
  wine_fresh_prefix "$OUT/prefix-$1"
  trap '/usr/lib/wine/wineserver -k >/dev/null 2>&1 || true' EXIT
  wine_set_version "$2"
  /usr/lib/wine/wineserver -w  # the drives are read when the prefix starts: add D: before that
  export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;attrib.exe=n"  # Wine has a built-in attrib
  C="$WINEPREFIX/drive_c"
  local program
  for program in attrib bcdedit diskpart ghost32; do
    cp "$BUILD/tests/recorder.exe" "$C/windows/system32/$program.exe"
  done
  mkdir -p "$C/StarSail"
  cp "$BUILD/tests/handoff_runner.exe" "$C/StarSail/"
  D="$OUT/drive-d-$1"
  rm -rf "$D"; mkdir -p "$D"
  ln -sfn "$D" "$WINEPREFIX/dosdevices/d:"
}

# run_handoff ARGS...: starts the runner in the background; RUNNER_PID is its Wine process.
run_handoff() {
  ( cd "$C/StarSail" && exec "$WINE" 'C:\StarSail\handoff_runner.exe' "$@" ) >>"$OUT/runner-$SCENARIO.log" 2>&1 &
  RUNNER_PID=$!
}

# Waits for the runner to end, by itself or with every process of the prefix at the restart,
# and for the prefix to shut down, so the next run starts it afresh as a restarted machine would
# (a restart ends the services too, the mount manager among them).
wait_runner_exit() {
  local seconds=${1:-60} i
  for i in $(seq $((seconds * 10))); do
    if ! kill -0 "$RUNNER_PID" 2>/dev/null; then
      timeout 60 /usr/lib/wine/wineserver -w
      return 0
    fi
    sleep 0.1
  done
  die "the runner is still running after ${seconds}s"
}

# expect_bytes WHAT FILE EXPECTED-BYTES (printf format)
expect_bytes() {
  [ -f "$2" ] || die "$1: no file $2"
  printf "$3" | cmp -s - "$2" || die "$1: $2 holds '$(od -c "$2" | head -n 8)'"
  echo "ok: $1"
}

# expect_same WHAT FILE REFERENCE-FILE
expect_same() {
  cmp -s "$2" "$3" || die "$1: $2 differs from $3"
  echo "ok: $1"
}

# The command lines the doubles recorded, one a line, without CR.
recorded() { [ -f "$C/recorded-commands.txt" ] && tr -d '\r' <"$C/recorded-commands.txt"; }
forget_recorded() { rm -f "$C/recorded-commands.txt"; }

# Stages a reinstall of C: from D:\WIN7.GHO with the given disk interface, confirms the
# 15-second question and waits for the restart to end the runner.
stage_confirmed_reinstall() {
  printf 'GHOST IMAGE' >"$D/WIN7.GHO"
  run_handoff restore C: C: C: 'D:\WIN7.GHO' "$1" 1 'D:\'
  expect_eq "confirmation" "$(drive box 60)" "确认倒计时：|确认之后将会执行系统重装命令并自动重启，是否确认系统重装操作？|确认执行|取消操作"
  drive answer 确认执行 || die "cannot confirm"
  wait_runner_exit 60
}
