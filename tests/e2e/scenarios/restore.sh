#!/usr/bin/env bash
# A restore from the backup and restore page under Windows 7 (6.1), driven as the user does:
# onto D:, which Windows does not run from, Ghost for Windows restores at once with the live
# command line; the program waits for it and its exit code decides: an error is reported and
# nothing restarts, success is reported and the restart follows. An image on D: itself is never
# restored onto D:.
set -uo pipefail
SCENARIO=restore
. "$(dirname "$0")/../lib.sh"
. "$(dirname "$0")/../handoff_runner/scenario_lib.sh"
. "$(dirname "$0")/../backup_page_lib.sh"

backup_prefix restore win7
printf 'BOOTMGR' >"$C/bootmgr"
mkdir -p "$C/boot" && printf 'regf' >"$C/boot/BCD"
mkdir -p "$C/Images" "$D/A/B"
printf 'GHOST IMAGE' >"$C/Images/XP.GHO"
printf 'GHOST IMAGE' >"$D/A/B/three.gho"

open_backup_page
expect_eq "images found" "$(drive rows 超级列表框EX_映像搜索列表)" $'XP.GHO|C:\\Images\\XP.GHO|0MB\nthree.gho|D:\\A\\B\\three.gho|0MB'
drive click 单选框EX_还原 || die "cannot choose restore"
wait_until 10 "the compression stays enabled" drive_disabled 组合框EX_备份压缩比
drive click-row 超级列表框EX_磁盘分区列表 2 || die "cannot pick D:"
wait_until 10 "D: is not the current row" test_current_row 超级列表框EX_磁盘分区列表 2
execute() { drive click 按钮EX_执行备份还原 || die "cannot press execute"; }
pick_image() {  # pick_image ROW PATH: a click on the image row puts its path into the path box
  drive click-row 超级列表框EX_映像搜索列表 "$1" || die "cannot pick image row $1"
  drive wait-caption 编辑框EX_备份还原映像路径 "$2" 10 || die "the path box did not take $2"
}

# The image lies on D: itself and no other local disk can take a copy: refused, Ghost not run.
pick_image 2 'D:\A\B\three.gho'
execute
expect_eq "refusal" "$(drive box 60)" "温馨提示|映像文件需要先复制到其它本地磁盘，但没有空间足够的本地磁盘可以存放，请将映像文件放到要还原的分区以外的本地磁盘后重试！|我知道了"
drive answer 我知道了 || die "cannot close the notice"
[ -z "$(recorded)" ] || die "Ghost ran for an image on its own target: $(recorded)"
echo "ok: Ghost not run"

# Ghost for Windows runs long and then fails: the program waits for it with the execute button
# disabled, reports the failure and does not restart.
GHOST='ghost32.exe -clone,mode=pload,src="C:\Images\XP.GHO":1,dst=1:2 -fro -crcignore -ntc- -ntexact -sure -fx  -batch -fmount'
ghost_started() { [ -n "$(recorded)" ]; }
pick_image 1 'C:\Images\XP.GHO'
touch "$C/ghost32.exe.hold"
printf '1' >"$C/ghost32.exe.exit"
wait_until 10 "execute stays disabled" drive_enabled 按钮EX_执行备份还原
execute
wait_until 60 "Ghost for Windows did not start" ghost_started
expect_eq "Ghost for Windows" "$(recorded)" "$GHOST"
! drive box 1 >/dev/null 2>&1 || die "a message box while Ghost still runs"
drive_disabled 按钮EX_执行备份还原 || die "execute enabled while Ghost runs"
echo "ok: nothing reported while Ghost runs"
rm "$C/ghost32.exe.hold"
expect_eq "failure notice" "$(drive box 60)" "温馨提示|Ghost 未能完成系统还原，电脑不会重启，请检查映像文件和目标分区后重试！|我知道了"
drive answer 我知道了 || die "cannot close the notice"
expect_log "the exit code" "exit code 1: $GHOST"
expect_log "the refusal" 'refused: Ghost 未能完成系统还原，电脑不会重启，请检查映像文件和目标分区后重试！ (ghost32.exe ended with exit code 1)'
wait_until 10 "execute stays disabled after the failure" drive_enabled 按钮EX_执行备份还原
kill -0 "$PROGRAM_PID" 2>/dev/null && [ ! -e "$C/StarSail/handoff.state" ] || die "a failed restore asked for a restart"
echo "ok: no restart after the failure"

# Ghost succeeds, the image chosen in the open dialog this time: the completion notice, then
# the restart; nothing is staged for DOS.
rm "$C/ghost32.exe.exit"
forget_recorded
drive set-text 编辑框EX_备份还原映像路径 '' || die "cannot empty the path box"
drive click 按钮EX_选择映像 || die "cannot press the dialog button"
drive dialog-type 打开文件 1148 'C:\Images\XP.GHO' || die "no open dialog to type into"
drive dialog-press 打开文件 1 || die "cannot press open"
drive wait-caption 编辑框EX_备份还原映像路径 'C:\Images\XP.GHO' 10 || die "the chosen image is not in the path box"
execute
expect_eq "completion notice" "$(drive box 60)" "温馨提示|系统还原完成，需要使用引导修复才可以开启双系统功能！去小工具里找找吧^_^|我知道了"
expect_eq "Ghost for Windows" "$(recorded)" "$GHOST"
drive answer 我知道了 || die "cannot close the notice"
wait_program_exit 60
/usr/lib/wine/wineserver -w
expect_same "Ghost for Windows written to the Windows folder" "$C/windows/ghost32.exe" "$STAND_INS/ghost32.exe"
[ ! -e "$C/smldr" ] && [ ! -e "$C/dos.txt" ] && [ ! -e "$D/smldr" ] || die "the live restore staged a hand-off"
expect_bytes "record of the live restore" "$C/StarSail/handoff.state" \
  'reason=restore\r\nbootPartition=\r\nbootMenu=\r\nbcdEditor=\r\nrestart=requested\r\n'
expect_log "the exit code" "exit code 0: $GHOST"
