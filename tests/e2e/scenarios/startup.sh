#!/usr/bin/env bash
# The program starts in Chinese; without a server the update window says so, and once it is
# closed the environment check runs and the window answers; the close question can be cancelled
# and, confirmed, ends the program.
set -uo pipefail
SCENARIO=startup
. "$(dirname "$0")/../lib.sh"

STARSAIL_INI=$(local_server_ini "$(free_port)")  # nothing listens there
start_program
drive wait-window "星帆一键重装系统" 60 >/dev/null || die "main window did not appear"
expect_eq "version button" "$(drive caption 超级按钮EX_版本)" "1.5.0.1"
drive flags 超级按钮EX_环境检测_下一步 | grep -q 'enabled=0' || die "the next button should start disabled"
drive glyphs "Microsoft YaHei UI" "星帆一键重装系统环境检测" || die "the UI font has no Chinese glyphs"
screenshot startup

# The empty answer differs from our version: the update window opens and reports the failure.
expect_eq "update check without a server" "$(drive box 60)" "温馨提示|连接服务器失败，无法获取最新版本！|我知道了"
drive answer 我知道了 || die "cannot close the update notice"
drive wait-window "更新" 10 >/dev/null || die "the update window is not shown"
drive click "updateWindow/窗口EX1#3" || die "cannot close the update window"
drive wait-gone "更新" 10 || die "the update window stayed open"

# The check runs once the update window is closed and ends with the next step open.
wait_flag 超级按钮EX_环境检测_下一步 'enabled=1' 120 || die "the environment check did not finish"
echo "ok: the environment check finished ($(drive caption 超级按钮EX_云))"

# Cancelled, the close question keeps the program; confirmed, it ends it.
drive click "mainWindow/窗口EX1#3" || die "cannot press the close button"
expect_eq "exit question" "$(drive box 30)" "温馨提示|感谢您的使用，是否确认退出？|确定|取消"
drive answer 取消 || die "cannot cancel the exit question"
sleep 1
kill -0 "$PROGRAM_PID" 2>/dev/null || die "the program ended although the exit was cancelled"
drive click "mainWindow/窗口EX1#3" || die "cannot press the close button again"
drive box 30 >/dev/null || die "the exit question did not come back"
drive answer 确定 || die "cannot confirm the exit"
wait_program_exit 30
echo "ok: the confirmed exit ended the program"
