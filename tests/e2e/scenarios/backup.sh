#!/usr/bin/env bash
# The backup and restore page under Windows 7 (6.1), driven as the user does: it lists C: and
# D:, finds an image three folder levels deep but not four, takes a path from the save dialog
# (not one with a hanzi), and a backup of C: into D: stages
# the hand-off with Ghost's dump command and the backup entry, then asks for the restart.
set -uo pipefail
SCENARIO=backup
. "$(dirname "$0")/../lib.sh"
. "$(dirname "$0")/../handoff_runner/scenario_lib.sh"
. "$(dirname "$0")/../backup_page_lib.sh"

backup_prefix backup win7
expect_room_for_backup
printf 'BOOTMGR' >"$C/bootmgr"
mkdir -p "$C/boot" && printf 'regf' >"$C/boot/BCD"
mkdir -p "$D/A/B/C" "$D/备份"
truncate -s $(((5 << 30) + 1)) "$D/A/B/three.gho"  # sparse: more than 4 GiB, no room taken
printf 'GHOST IMAGE' >"$D/A/B/C/four.gho"

open_backup_page
# Sizes and free space are the host's; the rest is the prefix's. C: holds the boot manager, so it
# is the active partition of a disk whose table Wine does not give.
expect_eq "partition rows (letter, id, type, active)" "$(drive rows 超级列表框EX_磁盘分区列表 | cut -d'|' -f1-3,7)" \
  $'C|1.1|本地磁盘|A\nD|1.2|本地磁盘|'
expect_eq "the system drive's row is current" "$(drive current-row 超级列表框EX_磁盘分区列表)" 1
expect_eq "images found" "$(drive rows 超级列表框EX_映像搜索列表)" 'three.gho|D:\A\B\three.gho|5368MB'

# Choosing backup fills in a default path on the image store drive, the only fixed drive but C:.
path_box() { drive caption 编辑框EX_备份还原映像路径; }
drive click 单选框EX_备份 || die "cannot choose backup"
wait_until 10 "no default backup path" test -n "$(path_box)"
path_box | grep -qxE 'D:\\StarSail_Bak_[0-2][0-9][0-5][0-9][0-5][0-9]\.GHO' || die "default backup path: $(path_box)"
echo "ok: default backup path $(path_box)"

# The save dialog: a folder with a hanzi is refused with a notice the user can close, a plain
# path goes into the path box.
choose_in_dialog() {  # choose_in_dialog PATH
  drive click 按钮EX_选择映像 || die "cannot press the dialog button"
  drive dialog-type 保存文件 1148 "$1" || die "no save dialog to type into"
  drive dialog-press 保存文件 1 || die "cannot press save"
}
DEFAULT_PATH=$(path_box)
choose_in_dialog 'D:\备份\x.gho'
expect_eq "hanzi in the chosen path" "$(drive box 60)" "温馨提示|文件名或目录包含汉字！|确定"
drive answer 确定 || die "cannot close the notice"
expect_eq "the path box after the refused choice" "$(path_box)" "$DEFAULT_PATH"
choose_in_dialog 'D:\A\B\chosen.gho'
drive wait-caption 编辑框EX_备份还原映像路径 'D:\A\B\chosen.gho' 10 || die "the chosen path is not in the path box: $(path_box)"
echo "ok: the save dialog's path"

# The image may not go onto the partition it is taken of: a notice, and nothing written.
execute() { drive click 按钮EX_执行备份还原 || die "cannot press execute"; }
drive set-text 编辑框EX_备份还原映像路径 'C:\Bak\C.GHO' || die "cannot type the path"
execute
expect_eq "refusal" "$(drive box 60)" "温馨提示|只可备份到本地磁盘，且备份磁盘镜像不可存放在当前磁盘，否则可能备份失败，请选择其它磁盘存放镜像文件。|我知道了"
drive answer 我知道了 || die "cannot close the notice"
[ ! -e "$C/Bak" ] || die "the refused backup created C:\\Bak"
expect_log "the refusal's reason" 'refused: 只可备份到本地磁盘，且备份磁盘镜像不可存放在当前磁盘，否则可能备份失败，请选择其它磁盘存放镜像文件。 (image "C:\Bak\C.GHO", source C:: not a local disk other than the source)'

# Into D: with the highest compression; cancelled, it leaves the new folder and nothing else.
drive set-text 编辑框EX_备份还原映像路径 'D:\Bak\C.GHO' || die "cannot type the path"
drive choose 组合框EX_备份压缩比 2 || die "cannot choose the compression"
CONFIRMATION="重启倒计时：|确认之后将会执行备份命令并自动重启，是否确认备份操作？|确认重启|取消"
wait_until 10 "execute stays disabled" drive_enabled 按钮EX_执行备份还原
execute
expect_eq "confirmation" "$(drive box 60)" "$CONFIRMATION"
drive answer 取消 || die "cannot cancel"
wait_until 10 "execute stays disabled after the cancel" drive_enabled 按钮EX_执行备份还原
[ -d "$D/Bak" ] || die "no folder D:\\Bak"
[ ! -e "$C/dos.txt" ] && [ ! -e "$C/smldr" ] && [ -z "$(recorded)" ] || die "the cancelled backup staged something"
expect_log "the folder" 'created the folder D:\Bak\'
expect_log "the cancel" 'refused: (cancelled by the user) (backup not confirmed)'

# Confirmed: the hand-off is staged with the dump command, the backup entry and the restart.
execute
expect_eq "confirmation" "$(drive box 60)" "$CONFIRMATION"
drive answer 确认重启 || die "cannot confirm"
wait_program_exit 60
/usr/lib/wine/wineserver -w
expect_same "smldr" "$C/smldr" "$STAND_INS/smldr"
expect_same "smdos.ima" "$C/smdos.ima" "$STAND_INS/smdos.ima"
expect_same "smldr.mbr" "$C/smldr.mbr" "$STAND_INS/smldr.mbr"
expect_bytes "dos.txt" "$C/dos.txt" \
  '@ECHO OFF\r\nGhost.exe -noide -clone,mode=pdump,src=1:1,dst="1:2:\\Bak\\C.GHO" -z9 -fro -crcignore -ntc- -ntexact -sure -fx -nousb'
ID='{5e3f2c1a-7b44-11ee-9c2d-0a1b2c3d4e5f}'
E='bcdedit.exe /store C:\boot\BCD'
expect_eq "the editor's commands" "$(recorded)" "$E /export C:\\Boot\\BCD_
$E /create /d \"星帆一键备份系统\" /application BOOTSECTOR
$E /set $ID path \\smldr.mbr
$E /set $ID device partition=C:
$E /displayorder $ID /addlast
$E /bootsequence $ID
$E /timeout 2"
expect_bytes "hand-off record" "$C/StarSail/handoff.state" \
  "reason=backup\r\nbootPartition=C:\r\nbootDisk=0\r\nbootPartitionNumber=1\r\nbootMenu=bcd\r\nbcdEditor=bcdedit.exe\r\nentry=$ID\r\nrestart=requested\r\n"
expect_log "the request" 'backup of C: into "D:\Bak\C.GHO" asked (system drive C:, boot partition C:)'
expect_log "the entry" "boot entry \"星帆一键备份系统\" registered in bcd on C: as $ID"
[ ! -e "$D/Bak/C.GHO" ] || die "the image is Ghost's to write, in DOS"
