#!/usr/bin/env bash
# The recovery environment's agent under Wine: it finds its volumes by their markers under
# other letters than at staging, verifies a real WIM, keeps the old system in \Windows.old,
# applies, writes the boot files, removes its entries and restarts; a damaged image is refused
# before anything moves; a power cut at each step is resumed to the end.
set -uo pipefail
SCENARIO=agent_recovery
. "$(dirname "$0")/../lib.sh"
. "$HERE/handoff_runner/scenario_lib.sh"
. "$HERE/agent_recovery_lib.sh"

recovery_prefix

BCD='Y:\EFI\Microsoft\Boot\BCD'
FULL_RUN="mountvol Y: /s
bcdedit /store $BCD /enum {bootmgr} /v
bcdedit /store $BCD /default $AGENT_ENTRY
dism /Apply-Image /ImageFile:\"F:\\StarSail\\Win11.wim\" /Index:2 /ApplyDir:E:\\
bcdboot E:\\Windows /s Y: /f UEFI
bcdedit /store $BCD /delete $AGENT_ENTRY
bcdedit /store $BCD /delete $AGENT_OPTIONS
mountvol Y: /d
wpeutil reboot"

expect_new_system() {
  local f
  for f in Windows/System32/old.txt Users/me/doc.txt "Program Files/App/app.exe" ProgramData/settings.ini; do
    [ -f "$E/Windows.old/$f" ] || die "$1: the old system's $f is not in \\Windows.old"
  done
  [ -f "$E/Windows/System32/new.txt" ] || die "$1: the new system was not applied"
  [ -e "$E/Windows/System32/old.txt" ] && die "$1: the old Windows is still in place"
  expect_eq "$1: recorded step" "$(state_value step)" done
  expect_eq "$1: the default it replaced" "$(state_value previousDefault)" "$WINDOWS_ENTRY"
  [ -e "$WINEPREFIX/dosdevices/y:" ] && die "$1: the EFI system partition kept its letter"
  echo "ok: $1: the old system in \\Windows.old, the new one applied"
}

# 1. The whole way, with a look at the screen while DISM works.
fresh_volumes
/usr/lib/wine/wineserver -w
touch "$C/dism.exe.hold"
start_agent
wait_recorded dism 120
drive screenshot 'C:\shot.bmp' >/dev/null && convert "$C/shot.bmp" "$OUT/agent-applying.png" &&
  echo "screenshot: $OUT/agent-applying.png"
rm -f "$C/dism.exe.hold"
wait_restart
expect_eq "the command lines of a whole run" "$(recorded)" "$FULL_RUN"
expect_new_system "whole run"
grep -q "volume found: \\\\starsail-target.marker with this staging's token on E:" "$F/StarSail/modern/agent.log" ||
  die "agent.log does not say where it found the target"
echo "ok: agent.log on the store volume"

# 2. A damaged image: refused before anything moves, and the machine restarted.
fresh_volumes
printf 'X' | dd of="$F/StarSail/Win11.wim" bs=1 seek=300 conv=notrunc status=none
/usr/lib/wine/wineserver -w
start_agent
# The reason stays on the screen a while before the restart.
for _ in $(seq 600); do [ "$(state_value failed 2>/dev/null)" = 1 ] && break; sleep 0.1; done
sleep 1
drive screenshot 'C:\shot.bmp' >/dev/null && convert "$C/shot.bmp" "$OUT/agent-refused.png" &&
  echo "screenshot: $OUT/agent-refused.png"
wait_restart 120
expect_eq "the damaged image's command lines" "$(recorded)" "wpeutil reboot"
expect_eq "failed" "$(state_value failed)" 1
state_value reason | grep -q 'SHA-256' || die "the reason does not name the digest: $(state_value reason)"
[ -f "$E/Windows/System32/old.txt" ] && [ ! -e "$E/Windows.old" ] || die "something moved for a damaged image"
echo "ok: a damaged image refused before anything moved"

# 3. A power cut while each step's program runs, then a fresh start that resumes to the end:
# mountvol (nothing done yet), bcdedit (verified), dism (old system kept), bcdboot (applied).
for held in mountvol bcdedit dism bcdboot; do
  fresh_volumes
  /usr/lib/wine/wineserver -w
  touch "$C/$held.exe.hold"
  start_agent
  wait_recorded "$held" 120
  step=$(state_value step)
  power_cut
  rm -f "$C/$held.exe.hold"
  forget_recorded
  start_agent
  wait_restart
  recorded | tail -n 1 | grep -qx 'wpeutil reboot' || die "cut at $held: no restart after the resume"
  expect_new_system "power cut in $held after step '$step'"
done
