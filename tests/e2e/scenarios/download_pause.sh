#!/usr/bin/env bash
# Pause and resume on a slow link: while paused nothing arrives, and the resumed download ends
# with the image whole.
set -uo pipefail
SCENARIO=download_pause
. "$(dirname "$0")/../lib.sh"
. "$(dirname "$0")/../handoff_runner/scenario_lib.sh"
. "$(dirname "$0")/../main_job.sh"
trap 'stop_server; /usr/lib/wine/wineserver -k >/dev/null 2>&1' EXIT

main_job_prefix download_pause win7

start_server "$SAMPLE_ROOT" --rate 131072  # 1 MiB takes 8 s
STARSAIL_INI=$(local_server_ini "$SERVER_PORT")
start_program
drive wait-window "星帆一键重装系统" 90 >/dev/null || die "the main window did not appear"
wait_flag 超级按钮EX_环境检测_下一步 'enabled=1' 180 || die "the environment check did not finish"
drive click 超级按钮EX_环境检测_下一步 >/dev/null
drive click "图标列表框EX_系统列表#1#7" 60 >/dev/null || die "cannot start the XP download"
wait_status 下载中 60
drive click 按钮EX_暂停下载 >/dev/null || die "cannot press the pause button"
wait_status 已暂停 20
expect_eq "pause button while paused" "$(drive caption 按钮EX_暂停下载)" "继续"
held=$(drive caption 标签EX_已下载); sleep 3
expect_eq "bytes while paused" "$(drive caption 标签EX_已下载)" "$held"
[ "$held" != "1.00 MB" ] || die "the download had ended before the pause"
drive click 按钮EX_暂停下载 >/dev/null
expect_eq "pause button again" "$(drive caption 按钮EX_暂停下载)" "暂停"
wait_for_box_following 标签EX_状态 120 || die "the resumed download did not end in a question"
expect_same "the image after a pause" "$D/WinXP_SP3.GHO" "$SAMPLE_ROOT/images/WinXP_SP3.GHO"
drive answer 取消操作 >/dev/null
sleep 1
[ ! -e "$C/dos.txt" ] || die "a declined reinstall staged a hand-off"
drive click "mainWindow/窗口EX1#3" >/dev/null && drive answer 确定 20 >/dev/null
wait_program_exit 30
