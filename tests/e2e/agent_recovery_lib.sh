# Sourced by the agent's scenario after tests/e2e/lib.sh: a prefix that plays the recovery
# environment. The recorder stands in for dism, bcdboot, mountvol, format, bcdedit and wpeutil;
# the agent runs from X: (the ramdisk); the target is E: and the store F: (C: and D: at staging);
# the EFI system partition is a folder without a letter until mountvol gives it one.
AGENT_TOKEN=0123456789abcdef0123456789abcdef
AGENT_ENTRY='{11111111-2222-3333-4444-555555555555}'
AGENT_OPTIONS='{aaaaaaaa-2222-3333-4444-555555555555}'
WINDOWS_ENTRY='{7a1e0c52-0b1d-11ee-8a6e-806e6f6e6963}'  # the recorder's bcdedit default

recovery_prefix() {
  wine_fresh_prefix "$OUT/prefix-agent"
  trap '/usr/lib/wine/wineserver -k >/dev/null 2>&1 || true' EXIT
  C="$WINEPREFIX/drive_c"
  local program
  for program in bcdedit dism bcdboot mountvol format wpeutil; do
    cp "$BUILD/tests/recorder.exe" "$C/windows/system32/$program.exe"
  done
  export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;bcdedit.exe,dism.exe,bcdboot.exe,mountvol.exe,format.exe,wpeutil.exe=n"
  WIMS="$OUT/agent-wims"
  bash "$HERE/../support/make_test_wims.sh" "$WIMS" >/dev/null || die "cannot make the test images"
}

# Fresh volumes: the old Windows on E:, the image and the plan on F:, the agent on X:, the
# EFI system partition's folder. Drive letters are read when the prefix starts (restarts).
fresh_volumes() {
  X="$OUT/agent-x" E="$OUT/agent-e" F="$OUT/agent-f" ESP="$OUT/agent-esp"
  rm -rf "$X" "$E" "$F" "$ESP"
  mkdir -p "$X/StarSail" "$E/Windows/System32" "$E/Users/me" "$E/Program Files/App" "$E/ProgramData" \
    "$F/StarSail/modern" "$ESP/EFI/Microsoft/Boot"
  cp "$BUILD/bin/StarSailAgent.exe" "$X/StarSail/"
  printf 'token=%s\r\n' "$AGENT_TOKEN" >"$X/StarSail/agent.token"
  printf 'old windows\r\n' >"$E/Windows/System32/old.txt"
  printf 'my document\r\n' >"$E/Users/me/doc.txt"
  printf 'app\r\n' >"$E/Program Files/App/app.exe"
  printf 'settings\r\n' >"$E/ProgramData/settings.ini"
  printf 'token=%s\r\n' "$AGENT_TOKEN" >"$E/starsail-target.marker"
  printf 'token=%s\r\n' "$AGENT_TOKEN" >"$F/starsail-store.marker"
  printf 'bcd' >"$ESP/EFI/Microsoft/Boot/BCD"
  cp "$WIMS/two.wim" "$F/StarSail/Win11.wim"
  write_plan
  local letter
  for letter in x e f; do rm -f "$WINEPREFIX/dosdevices/$letter:"; done
  rm -f "$WINEPREFIX/dosdevices/y:"
  ln -sfn "$X" "$WINEPREFIX/dosdevices/x:"
  ln -sfn "$E" "$WINEPREFIX/dosdevices/e:"
  ln -sfn "$F" "$WINEPREFIX/dosdevices/f:"
  export RECORDER_ESP="$ESP"
  forget_recorded
}

write_plan() {
  local image="$F/StarSail/Win11.wim"
  printf 'format=1\r\ntoken=%s\r\nfirmware=uefi\r\nimage=\\StarSail\\Win11.wim\r\nimageBytes=%s\r\nimageSha256=%s\r\nindex=2\r\nedition=Windows 11 家庭版\r\neditionBytes=1048576\r\ncleanInstall=0\r\nentry=%s\r\nramdiskOptions=%s\r\n' \
    "$AGENT_TOKEN" "$(stat -c %s "$image")" "$(sha256sum "$image" | cut -d' ' -f1)" "$AGENT_ENTRY" "$AGENT_OPTIONS" \
    >"$F/StarSail/modern/plan.ini"
}

# Starts the agent as winpeshl does, in the background; AGENT_PID is its Wine process.
start_agent() {
  ( cd "$X/StarSail" && exec "$WINE" 'X:\StarSail\StarSailAgent.exe' ) >>"$OUT/agent-$SCENARIO.log" 2>&1 &
  AGENT_PID=$!
}

# Waits until wpeutil's restart has ended every process of the prefix, and the prefix is down.
wait_restart() {
  local seconds=${1:-120} i
  for i in $(seq $((seconds * 10))); do
    if ! kill -0 "$AGENT_PID" 2>/dev/null; then
      timeout 60 /usr/lib/wine/wineserver -w
      return 0
    fi
    sleep 0.1
  done
  die "the agent is still running after ${seconds}s"
}

# A power cut: every process of the prefix ends at once; the mount of the EFI partition is
# forgotten, as a restart forgets it.
power_cut() {
  /usr/lib/wine/wineserver -k >/dev/null 2>&1
  wait "$AGENT_PID" 2>/dev/null
  timeout 60 /usr/lib/wine/wineserver -w
  rm -f "$WINEPREFIX/dosdevices/y:"
}

# wait_recorded PATTERN SECONDS: until a recorded command line starts with PATTERN.
wait_recorded() {
  local i
  for i in $(seq $(($2 * 10))); do
    recorded | grep -q "^$1" && return 0
    sleep 0.1
  done
  die "no '$1' recorded after $2 s; recorded: $(recorded | tr '\n' '|')"
}

state_value() { tr -d '\r' <"$F/StarSail/modern/agent.state" | sed -n "s/^$1=//p"; }
