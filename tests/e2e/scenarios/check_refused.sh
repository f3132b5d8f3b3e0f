#!/usr/bin/env bash
# A machine a reinstall could not be staged on: the boot manager on C: but no boot configuration
# store anywhere. The check says so in the hardware row, before anything is downloaded; a press
# on a system's button tells the whole reason and starts no download.
set -uo pipefail
SCENARIO=check_refused
. "$(dirname "$0")/../lib.sh"
trap 'stop_server; /usr/lib/wine/wineserver -k >/dev/null 2>&1' EXIT
wine_fresh_prefix "$OUT/prefix-$SCENARIO"  # a prefix of its own: the others' has the store
wine_set_version win7
printf "BOOTMGR" >"$WINEPREFIX/drive_c/bootmgr"
start_server "$SAMPLE_ROOT"
STARSAIL_INI=$(local_server_ini "$SERVER_PORT")
start_program
drive wait-window "星帆一键重装系统" 60 >/dev/null || die "main window did not appear"
drive click 超级按钮EX_开始重装 || die "cannot open the reinstall page"
wait_flag 超级按钮EX_环境检测_下一步 'enabled=1' 120 || die "the environment check did not finish"
sleep 1
screenshot check-refused
for row in 图片框EX8 图片框EX10; do expect_tint "status picture $row" $row green; done
expect_tint "the hardware row" 图片框EX9 red
expect_eq "the hardware row's words" "$(drive caption 标签EX19)" "未找到系统启动文件"

drive click 超级按钮EX_环境检测_下一步 || die "cannot go to the system list"
# The Ghost items say so on the list, and a press tells the whole reason and downloads nothing.
drive wait-caption "图标列表框EX_系统列表#1#7" 无法安装 60 >/dev/null ||
  die "the item is not marked: $(drive caption "图标列表框EX_系统列表#1#7")"
drive click "图标列表框EX_系统列表#1#7" || die "cannot press the item's button"
expect_eq "the refusal" "$(drive box 30)" \
  "温馨提示|本机无法安装此镜像：未在活动分区上找到系统启动文件，无法添加启动项，请检查活动分区后重试！|我知道了"
drive answer 我知道了 >/dev/null || die "cannot close the refusal"
expect_eq "the download page's state" "$(drive caption 标签EX_状态)" "无法安装"
grep -aq "download refused: .*未在活动分区上找到系统启动文件" "$WINEPREFIX/drive_c/StarSail/StarSail.log" ||
  die "the log does not tell the refused download"
grep -aq "download started" "$WINEPREFIX/drive_c/StarSail/StarSail.log" && die "a download was started"
echo "ok: no download for a machine that cannot take the reinstall"
drive click "mainWindow/窗口EX1#3" && drive answer 确定 20 >/dev/null || die "cannot end the program"
wait_program_exit 30
