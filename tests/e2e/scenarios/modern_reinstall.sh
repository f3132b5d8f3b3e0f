#!/usr/bin/env bash
# The main job with a WIM image on a machine the program is told starts through UEFI from a GPT
# disk, with its recovery environment on partition 4 of disk 0 (reagentc's double says so; the
# test build's [testMachine] puts that partition behind E:) and BitLocker on C:: the check, the
# download with its digest, the edition, the one confirmation, and the staging: BitLocker
# suspended, the recovery image copied, the agent, its token and winpeshl.ini put into it with
# DISM (the double records what the mount folder holds at the commit), boot.sdi, the markers,
# the ramdisk entry, plan.ini, the record and the restart request.
set -uo pipefail
SCENARIO=modern_reinstall
. "$(dirname "$0")/../lib.sh"
. "$(dirname "$0")/../handoff_runner/scenario_lib.sh"
. "$(dirname "$0")/../main_job.sh"
. "$(dirname "$0")/../wim_catalogue_lib.sh"

main_job_prefix modern_reinstall win10
trap 'stop_server; /usr/lib/wine/wineserver -k >/dev/null 2>&1' EXIT
rm -f "$WINEPREFIX/dosdevices/z:"
"$WINE" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion' /v EditionID /d Core /f >/dev/null 2>&1 ||
  die "cannot set the running edition"
SYSTEM32="$C/windows/system32"
for program in dism manage-bde reagentc; do cp "$BUILD/tests/recorder.exe" "$SYSTEM32/$program.exe"; done
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;dism.exe=n"  # Wine has a built-in dism
printf 'Windows Recovery Environment (Windows RE) and system reset configuration\r\nInformation:\r\n\r\n    Windows RE status:         Enabled\r\n    Windows RE location:       \\\\?\\GLOBALROOT\\device\\harddisk0\\partition4\\Recovery\\WindowsRE\r\n' \
  >"$C/reagentc.exe.out"
serve_wim_catalogue --digest
# The recovery partition: a small WIM as its winre.wim.
E="$OUT/drive-e-$SCENARIO"
rm -rf "$E"; mkdir -p "$E/Recovery/WindowsRE"
cp "$OUT/wims-$SCENARIO/one.wim" "$E/Recovery/WindowsRE/winre.wim"
ln -sfn "$E" "$WINEPREFIX/dosdevices/e:"
mkdir -p "$C/windows/Boot/DVD/EFI"
printf 'boot.sdi of the running Windows' >"$C/windows/Boot/DVD/EFI/boot.sdi"

step "the check of a UEFI/GPT machine with its recovery environment"
check_uefi_machine volumeE=0.4
drive caption 标签EX_存储与路线 | grep -q '恢复环境：已启用' || die "recovery: $(drive caption 标签EX_存储与路线)"

step "the WIM image: download, digest, edition"
drive click 超级按钮EX_环境检测_下一步 >/dev/null || die "cannot go to the system list"
drive caption "图标列表框EX_系统列表#4#7" 60 >/dev/null || die "the WIM image is not listed"
drive click "图标列表框EX_系统列表#4#7" >/dev/null || die "cannot press the WIM item"
drive wait-window "选择系统版本" 300 >/dev/null || die "no edition dialog: $(drive caption 标签EX_状态)"
expect_eq "the image's digest checked" "$(drive caption 标签EX_状态)" "校验通过"
expect_eq "the running edition preselected" "$(drive current-row 超级列表框EX_版本列表)" 2
drive click 按钮EX_安装此版本 >/dev/null || die "cannot confirm the edition"

step "the confirmation"
BOX=$(drive box 60) || die "no confirmation after the edition"
screenshot modern-confirmation
echo "$BOX" | head -n 1 | grep -qx '确认倒计时：|确认之后将会执行系统重装命令并自动重启，是否确认系统重装操作？' || die "the confirmation: $BOX"
echo "$BOX" | grep -q '✓ 处理器架构：镜像为x64，本机为x64' || die "the checks are not listed: $BOX"
echo "$BOX" | grep -q '旧系统的文件将保留在 C:\\Windows.old 中。' || die "the old system's place is not said: $BOX"
echo "$BOX" | tail -n 1 | grep -q '|确认执行|全新安装|取消操作$' || die "the buttons: $BOX"
drive answer 确认执行 >/dev/null || die "cannot confirm"

step "the staging and the restart"
wait_program_exit 180
timeout 60 /usr/lib/wine/wineserver -w
MODERN="$D/StarSail/modern"
echo "--- recorded"; recorded
echo "--- plan.ini"; tr -d '\r' <"$MODERN/plan.ini" 2>/dev/null
echo "--- the log's lines of the staging"; grep -aE 'modern|recovery|boot|marker|plan|restart' "$C/StarSail/StarSail.log" | tail -n 40
TOKEN=$(tr -d '\r' <"$MODERN/plan.ini" | sed -n 's/^token=//p')
[ ${#TOKEN} = 32 ] || die "no token in plan.ini"
OPT='{6d2a9b10-7b44-11ee-9c2d-0a1b2c3d4e5f}'
ENTRY='{5e3f2c1a-7b44-11ee-9c2d-0a1b2c3d4e5f}'
AGENT_BYTES=$(stat -c %s "$BUILD/payload/agent/StarSailAgent-x64.exe")
RAMDISK="ramdisk=[D:]\\StarSail\\modern\\boot.wim,$OPT"
expect_eq "the recorded command lines" "$(recorded)" "C:\\windows\\system32\\reagentc.exe /info
C:\\windows\\system32\\manage-bde.exe -protectors -disable C: -RebootCount 3
C:\\windows\\system32\\dism.exe /Mount-Image /ImageFile:D:\\StarSail\\modern\\boot.wim /Index:1 /MountDir:D:\\StarSail\\modern\\mount
C:\\windows\\system32\\dism.exe /Unmount-Image /MountDir:D:\\StarSail\\modern\\mount /Commit
  mounted: StarSail\\StarSailAgent.exe ($AGENT_BYTES bytes)
  mounted: StarSail\\agent.token (40 bytes)
  mounted: Windows\\System32\\winpeshl.ini (56 bytes)
bcdedit.exe /create /device /d \"星帆一键重装系统\"
bcdedit.exe /set $OPT ramdisksdidevice partition=D:
bcdedit.exe /set $OPT ramdisksdipath \\StarSail\\modern\\boot.sdi
bcdedit.exe /create /d \"星帆一键重装系统\" /application osloader
bcdedit.exe /set $ENTRY device $RAMDISK
bcdedit.exe /set $ENTRY osdevice $RAMDISK
bcdedit.exe /set $ENTRY path \\windows\\system32\\boot\\winload.efi
bcdedit.exe /set $ENTRY systemroot \\windows
bcdedit.exe /set $ENTRY winpe yes
bcdedit.exe /set $ENTRY detecthal yes
bcdedit.exe /displayorder $ENTRY /addlast
bcdedit.exe /bootsequence $ENTRY"
expect_same "the boot image: the recovery image's copy" "$MODERN/boot.wim" "$E/Recovery/WindowsRE/winre.wim"
expect_same "boot.sdi" "$MODERN/boot.sdi" "$C/windows/Boot/DVD/EFI/boot.sdi"
[ ! -e "$MODERN/mount" ] || die "the mount folder was left behind"
expect_bytes "the store marker" "$D/starsail-store.marker" "token=$TOKEN\r\n"
expect_bytes "the target marker" "$C/starsail-target.marker" "token=$TOKEN\r\n"
SHA=$(sha256sum "$ROOT_COPY/modern/Win11_x64.wim" | cut -d' ' -f1)
SIZE=$(stat -c %s "$ROOT_COPY/modern/Win11_x64.wim")
EDITION_BYTES=$(tr -d '\r' <"$MODERN/plan.ini" | sed -n 's/^editionBytes=//p')
expect_bytes "plan.ini" "$MODERN/plan.ini" "format=1\r\ntoken=$TOKEN\r\nfirmware=uefi\r\nimage=\\\\Win11_x64.wim\r\nimageBytes=$SIZE\r\nimageSha256=$SHA\r\nindex=2\r\nedition=Windows 11 家庭版\r\neditionBytes=$EDITION_BYTES\r\ncleanInstall=0\r\nentry=$ENTRY\r\nramdiskOptions=$OPT\r\n"
[ "$EDITION_BYTES" -gt 0 ] || die "no edition size in plan.ini"
tr -d '\r' <"$C/StarSail/handoff.state" >"$OUT/handoff-$SCENARIO.state"
for line in reason=modern bootPartition=D: bootMenu=bcd bcdStore=system "entry=$ENTRY" "entry=$OPT" restart=requested; do
  grep -qxF "$line" "$OUT/handoff-$SCENARIO.state" || die "the record has no line $line: $(cat "$OUT/handoff-$SCENARIO.state")"
done
echo "ok: the modern reinstall staged and the restart requested"
