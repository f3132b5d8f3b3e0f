#!/usr/bin/env bash
# The download page against a server that misbehaves, and a user who changes their mind:
# a catalogue with a broken record; cancel on a slow link; a link that breaks
# half way; an image already downloaded; a corrupted image caught by its digest. Nothing here
# may stage a hand-off or ask for a restart.
set -uo pipefail
SCENARIO=download_cases
. "$(dirname "$0")/../lib.sh"
. "$(dirname "$0")/../handoff_runner/scenario_lib.sh"
. "$(dirname "$0")/../main_job.sh"
trap 'stop_server; /usr/lib/wine/wineserver -k >/dev/null 2>&1' EXIT

main_job_prefix download_cases win7
ROOT_COPY=$(sample_root_copy)
LIST="$ROOT_COPY/Daruze/starsail/systemlist.txt"
# A last record of three fields.
iconv -f cp936 -t utf-8 "$LIST" | python3 -c '
import sys
records = sys.stdin.read().split("||")
records.append("http://127.0.0.1/broken.png|坏记录|只有三段")
sys.stdout.write("||".join(records))' | iconv -f utf-8 -t cp936 > "$LIST.new" && mv "$LIST.new" "$LIST"
# Windows 10's image is served corrupted, its published digest still that of the good one.
rm "$ROOT_COPY/images"; mkdir "$ROOT_COPY/images"
cp "$SAMPLE_ROOT"/images/*.GHO "$ROOT_COPY/images/"
WIN10="$ROOT_COPY/images/Win10_LTSC_x64.GHO"
echo "$(sha256sum "$WIN10" | cut -d' ' -f1)  Win10_LTSC_x64.GHO" > "$WIN10.sha256"
printf 'X' | dd of="$WIN10" bs=1 seek=123456 conv=notrunc status=none

no_handoff() {
  [ ! -e "$C/dos.txt" ] && [ ! -e "$C/StarSail/handoff.state" ] || die "$1 staged a hand-off"
  kill -0 "$PROGRAM_PID" 2>/dev/null || die "$1 ended the program"
  echo "ok: nothing staged after $1"
}

# 1. Loading stops at the broken record with a message; the good ones before it stay listed.
start_server "$ROOT_COPY" --rate 131072
STARSAIL_INI=$(local_server_ini "$SERVER_PORT")
start_program
drive wait-window "星帆一键重装系统" 90 >/dev/null || die "the main window did not appear"
expect_eq "the broken record" "$(drive box 120)" "温馨提示|获取系统列表失败，请重试！|我知道了"
drive answer 我知道了 >/dev/null
wait_flag 超级按钮EX_环境检测_下一步 'enabled=1' 180 || die "the environment check did not finish"
drive click 超级按钮EX_环境检测_下一步 >/dev/null
drive caption "图标列表框EX_系统列表#3#7" 60 >/dev/null || die "the list lacks the third good record"
drive caption "图标列表框EX_系统列表#4#7" 1 >/dev/null 2>&1 && die "the broken record was listed"
echo "ok: the three systems before the broken record listed"

# 2. Cancelled on a slow link (1 MiB at 128 KiB/s), the download stops and nothing is staged.
drive click "图标列表框EX_系统列表#1#7" >/dev/null || die "cannot start the XP download"
wait_status 下载中 60
drive click 按钮EX_取消下载 >/dev/null
wait_status 已取消 20
grep -aq 'download cancelled' "$C/StarSail/StarSail.log" || die "the log does not tell the cancel"
sleep 10  # longer than the rest of the download would take
no_handoff "a cancelled download"
expect_eq "state after the cancel" "$(status)" "已取消"

# 3. The link breaks half way through Windows 7's image: the engine carries on to the end; the
#    user then declines the reinstall.
stop_server
start_server "$ROOT_COPY" --drop-once-at 1000000
drive click "图标列表框EX_系统列表#2#7" >/dev/null || die "cannot start the Windows 7 download"
wait_for_box_following 标签EX_状态 300 || die "the interrupted download did not end in a question"
expect_eq "digest after the broken link" "$(status)" "校验通过"
expect_same "the image fetched over a broken link" "$D/Win7_x64.GHO" "$SAMPLE_ROOT/images/Win7_x64.GHO"
drive answer 取消操作 >/dev/null || die "cannot decline the reinstall"
sleep 1
no_handoff "a declined reinstall"

# 4. The same system again: it is there already, and the offer to install it can be declined too.
drive click "图标列表框EX_系统列表#2#7" >/dev/null
expect_eq "already downloaded" "$(drive box 60)" "提示|您选择的系统已经下载完成，点击确定开始安装系统。|开始安装|取消安装"
drive answer 开始安装 >/dev/null
expect_eq "confirmation" "$(drive box 60)" "确认倒计时：|确认之后将会执行系统重装命令并自动重启，是否确认系统重装操作？|确认执行|取消操作"
drive answer 取消操作 >/dev/null
sleep 1
no_handoff "declining an image already downloaded"

# 5. A corrupted image is caught by its digest and never offered for a reinstall.
drive click "图标列表框EX_系统列表#3#7" >/dev/null || die "cannot start the Windows 10 download"
wait_for_box_following 标签EX_状态 300 || die "the corrupted download did not end in a message"
expect_eq "the digest's verdict" "$(drive box 5)" "温馨提示|镜像文件校验失败，文件可能已损坏，不能用于安装系统。
是否重新下载？|重新下载|取消"
expect_eq "state after the failed check" "$(status)" "校验失败"
drive answer 取消 >/dev/null
sleep 1
grep -aq 'the server publishes' "$C/StarSail/StarSail.log" || die "the log does not tell the digest mismatch"
no_handoff "a corrupted image"
drive click "mainWindow/窗口EX1#3" >/dev/null && drive answer 确定 20 >/dev/null
wait_program_exit 30
