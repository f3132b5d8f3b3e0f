#!/usr/bin/env bash
# WIM and ESD images on a machine the program is told starts through UEFI from a GPT disk
# (Wine has no firmware: the test build reads the machine from StarSail.ini's [testMachine]).
# The check shows the machine's facts, passes the hardware row and lists which images the
# machine can take: the catalogue's Ghost images are marked, the WIM image (two editions, made
# with wimtools) is not. Its download is verified; the edition dialog offers the running
# Windows' edition first; the checks before the reinstall are logged, and a machine without a
# recovery environment is refused with what to do. Nothing is staged.
set -uo pipefail
SCENARIO=modern_images
. "$(dirname "$0")/../lib.sh"
. "$(dirname "$0")/../handoff_runner/scenario_lib.sh"
. "$(dirname "$0")/../main_job.sh"
. "$(dirname "$0")/../wim_catalogue_lib.sh"

main_job_prefix modern_images win7
trap 'stop_server; /usr/lib/wine/wineserver -k >/dev/null 2>&1' EXIT
# Z: is the host's root, on the same file system as D: here: without it the store root is D:
# whatever the free space does meanwhile.
rm -f "$WINEPREFIX/dosdevices/z:"
# The running Windows is a Home edition ("Core"): the image's second edition.
"$WINE" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion' /v EditionID /d Core /f >/dev/null 2>&1 ||
  die "cannot set the running edition"

serve_wim_catalogue
step "the check of a UEFI/GPT machine"
check_uefi_machine
sleep 1
screenshot modern-check
expect_eq "hardware row" "$(drive tint 图片框EX9)" green
expect_eq "hardware message" "$(drive caption 标签EX19)" ""
expect_eq "partition style" "$(drive caption 标签EX_分区形式)" "GPT"
expect_eq "firmware" "$(drive caption 标签EX_启动环境)" "UEFI · GPT · 安全启动：开启"
drive caption 标签EX_存储与路线 | grep -q 'BitLocker：C:开启' || die "BitLocker: $(drive caption 标签EX_存储与路线)"
drive caption 标签EX_存储与路线 | grep -q '可安装：WIM/ESD镜像$' || die "routes: $(drive caption 标签EX_存储与路线)"
grep -aq 'machine: firmware UEFI, Secure Boot on, system disk [0-9]* GPT, EFI system partition 1 of 104857600 bytes' \
  "$C/StarSail/StarSail.log" || die "the log does not tell the machine's facts"

step "the system list marks what this machine cannot take"
drive click 超级按钮EX_环境检测_下一步 >/dev/null || die "cannot go to the system list"
drive caption "图标列表框EX_系统列表#4#7" 60 >/dev/null || die "the WIM image is not listed"
for item in 1 2 3; do
  drive wait-caption "图标列表框EX_系统列表#$item#7" 无法安装 60 >/dev/null ||
    die "Ghost item $item not marked: $(drive caption "图标列表框EX_系统列表#$item#7")"
done
grep -aq 'system item 1 (WinXP_SP3.GHO) marked: Ghost镜像需要BIOS（传统）启动，本机为UEFI启动' "$C/StarSail/StarSail.log" ||
  die "the log does not tell why the Ghost items are marked"
expect_eq "the WIM item" "$(drive caption "图标列表框EX_系统列表#4#7")" "立即安装"
screenshot modern-systems

step "a Ghost image is refused before any download"
drive click "图标列表框EX_系统列表#1#7" >/dev/null || die "cannot press the Ghost item"
expect_eq "Ghost refused" "$(drive box 60)" \
  "温馨提示|本机无法安装此镜像：Ghost镜像需要BIOS（传统）启动，本机为UEFI启动|我知道了"
drive answer 我知道了 >/dev/null
[ ! -e "$D/WinXP_SP3.GHO" ] && [ ! -e "$D/WinXP_SP3.GHO.part" ] || die "the refused Ghost image was downloaded"

step "the WIM image: download, digest, edition"
drive click "图标列表框EX_系统列表#4#7" >/dev/null || die "cannot press the WIM item"
drive wait-window "选择系统版本" 300 >/dev/null || die "no edition dialog: $(drive caption 标签EX_状态)"
expect_eq "the image's digest checked" "$(drive caption 标签EX_状态)" "校验通过"
expect_same "the downloaded image" "$D/Win11_x64.wim" "$ROOT_COPY/modern/Win11_x64.wim"
expect_eq "editions" "$(drive rows 超级列表框EX_版本列表)" "Windows 11 专业版|64KB
Windows 11 家庭版|0KB"
expect_eq "the running edition preselected" "$(drive current-row 超级列表框EX_版本列表)" 2
screenshot modern-editions
drive click 按钮EX_安装此版本 >/dev/null || die "cannot confirm the edition"
# The checks pass; this machine has no recovery environment (no reagentc here) and no PE image
# is configured, so the reinstall is refused before anything is written, saying what to do.
BOX=$(drive box 60) || die "no answer after the edition"
echo "$BOX" | grep -q 'reagentc /enable' || die "the refusal: $BOX"
LOG="$C/StarSail/StarSail.log"
grep -aq '✓ 处理器架构：镜像为x64，本机为x64' "$LOG" || die "the log does not list the architecture check"
grep -aq '✓ BitLocker：镜像所在的D:盘' "$LOG" || die "the log does not list the BitLocker check"
grep -aq '✓ Windows 11：本机为UEFI启动' "$LOG" || die "the log does not list the Windows 11 check"
screenshot modern-checked
drive answer 我知道了 >/dev/null
grep -aq 'edition chosen: 2 "Windows 11 家庭版"' "$C/StarSail/StarSail.log" || die "the log does not tell the edition"
[ ! -e "$C/dos.txt" ] && [ ! -e "$C/StarSail/handoff.state" ] && [ ! -e "$D/StarSail" ] ||
  die "something was staged"
kill -0 "$PROGRAM_PID" 2>/dev/null || die "the program ended"
echo "ok: the WIM image checked, nothing staged"
