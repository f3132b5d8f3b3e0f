#!/usr/bin/env bash
# A backup of C: into D: on the System Reserved layout (the boot manager and its store on S:):
# the hand-off goes to S:, where the machine starts from, as the reinstall's does.
set -uo pipefail
SCENARIO=backup_sysres
. "$(dirname "$0")/../lib.sh"
. "$(dirname "$0")/../handoff_runner/scenario_lib.sh"
. "$(dirname "$0")/../backup_page_lib.sh"
. "$(dirname "$0")/../system_reserved_lib.sh"

backup_prefix backup_sysres win7
system_reserved_drive
expect_room_for_backup
open_backup_page
drive click 单选框EX_备份 || die "cannot choose backup"
drive set-text 编辑框EX_备份还原映像路径 'D:\Bak\C.GHO' || die "cannot type the path"
drive click 按钮EX_执行备份还原 || die "cannot press execute"
expect_eq "confirmation" "$(drive box 60)" "重启倒计时：|确认之后将会执行备份命令并自动重启，是否确认备份操作？|确认重启|取消"
drive answer 确认重启 || die "cannot confirm"
wait_program_exit 60
/usr/lib/wine/wineserver -w
grep -q 'mode=pdump,src=1:1,dst="1:2:\\Bak\\C.GHO"' "$S/dos.txt" || die "dos.txt: $(tr -d '\r' <"$S/dos.txt")"
expect_staged_on_system_reserved
expect_log "the request" 'backup of C: into "D:\Bak\C.GHO" asked (system drive C:, boot partition S:)'
