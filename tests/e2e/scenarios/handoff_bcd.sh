#!/usr/bin/env bash
# Windows 7 (6.1): a staged reinstall of C: registers the boot-sector entry with the BCD
# editor's commands in order (booted once, through the boot sequence), records it and asks for
# the restart; the next start after the
# DOS side deletes the loader restores the earlier default and deletes the entry. A restore onto
# D: then runs Ghost for Windows at once and restarts.
set -uo pipefail
SCENARIO=handoff_bcd
. "$(dirname "$0")/../lib.sh"
. "$(dirname "$0")/../handoff_runner/scenario_lib.sh"

handoff_prefix bcd win7
ID='{5e3f2c1a-7b44-11ee-9c2d-0a1b2c3d4e5f}'
WINDOWS_ID='{7a1e0c52-0b1d-11ee-8a6e-806e6f6e6963}'
E='bcdedit.exe /store C:\boot\BCD'
printf 'BOOTMGR' >"$C/bootmgr"
mkdir -p "$C/boot" && printf 'regf' >"$C/boot/BCD"

stage_confirmed_reinstall IDE

expect_same "smldr" "$C/smldr" "$STAND_INS/smldr"
expect_same "smdos.ima" "$C/smdos.ima" "$STAND_INS/smdos.ima"
expect_same "smldr.mbr" "$C/smldr.mbr" "$STAND_INS/smldr.mbr"
expect_same "the editor written to the Windows folder" "$C/windows/bcdedit.exe" "$STAND_INS/bcdedit.exe"
expect_bytes "dos.txt" "$C/dos.txt" \
  '@ECHO OFF\r\nGhost.exe -clone,mode=pload,src="1:2:\\WIN7.GHO":1,dst=1:1 -fro -crcignore -ntc- -ntexact -sure -fx -nousb'
expect_eq "the editor's commands" "$(recorded)" "$E /export C:\\Boot\\BCD_
$E /create /d \"星帆一键重装系统\" /application BOOTSECTOR
$E /set $ID path \\smldr.mbr
$E /set $ID device partition=C:
$E /displayorder $ID /addlast
$E /bootsequence $ID
$E /timeout 2"
expect_bytes "hand-off record" "$C/StarSail/handoff.state" \
  "reason=reinstall\r\nbootPartition=C:\r\nbootDisk=0\r\nbootPartitionNumber=1\r\nbootMenu=bcd\r\nbcdEditor=bcdedit.exe\r\nentry=$ID\r\nrestart=requested\r\n"

# The DOS side has run. The next start gives the default back and deletes the entry.
rm -f "$C/smldr" "$C/smdos.ima" "$C/dos.txt"
forget_recorded
run_handoff cleanup
wait_runner_exit 60
expect_eq "the editor's commands of the clean-up" "$(recorded)" "$E /enum {default} /v
bcdedit.exe /store C:\\Boot\\BCD_ /enum {default} /v
$E /default $WINDOWS_ID
$E /delete $ID"
[ ! -e "$C/StarSail/handoff.state" ] || die "the hand-off record is still there"
echo "ok: the record is gone"

# Ghost for Windows ends with an error: the notice says so and nothing asks for a restart.
mkdir -p "$C/Images" && printf 'GHOST IMAGE' >"$C/Images/XP.GHO"
forget_recorded
RECORDER_FAIL=ghost32.exe run_handoff restore C: C: D: 'C:\Images\XP.GHO' IDE 1 'D:\'
expect_eq "failure notice" "$(drive box 60)" "温馨提示|Ghost 未能完成系统还原，电脑不会重启，请检查映像文件和目标分区后重试！|我知道了"
drive answer 我知道了 || die "cannot close the notice"
wait_runner_exit 60
[ ! -e "$C/StarSail/handoff.state" ] || die "a failed restore asked for a restart"
echo "ok: no restart after a failed Ghost run"

# A restore onto D: while Windows runs from C:: no question, Ghost for Windows, a notice, the restart.
forget_recorded
run_handoff restore C: C: D: 'C:\Images\XP.GHO' IDE 1 'D:\'
expect_eq "completion notice" "$(drive box 60)" "温馨提示|系统还原完成，需要使用引导修复才可以开启双系统功能！去小工具里找找吧^_^|我知道了"
expect_eq "Ghost for Windows" "$(recorded)" \
  'ghost32.exe -clone,mode=pload,src="C:\Images\XP.GHO":1,dst=1:2 -fro -crcignore -ntc- -ntexact -sure -fx  -batch -fmount'
drive answer 我知道了 || die "cannot close the notice"
wait_runner_exit 60
expect_same "Ghost for Windows written to the Windows folder" "$C/windows/ghost32.exe" "$STAND_INS/ghost32.exe"
[ ! -e "$D/smldr" ] && [ ! -e "$C/smldr" ] || die "the live restore wrote hand-off files"
expect_bytes "record of the live restore" "$C/StarSail/handoff.state" \
  'reason=restore\r\nbootPartition=\r\nbootMenu=\r\nbcdEditor=\r\nrestart=requested\r\n'
