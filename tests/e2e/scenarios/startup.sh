#!/usr/bin/env bash
# The program starts, shows its main window in Chinese, and the confirmed close ends it.
set -uo pipefail
SCENARIO=startup
. "$(dirname "$0")/../lib.sh"

start_program
drive wait-window "星帆一键重装系统" 60 >/dev/null || die "main window did not appear"
expect_eq "version button" "$(drive caption 超级按钮EX_版本)" "1.5.0.1"
expect_eq "status line" "$(drive caption 超级按钮EX_状态)" "状态：就绪"
drive flags 超级按钮EX_环境检测_下一步 | grep -q 'enabled=0' || die "the next button should start disabled"
drive glyphs "Microsoft YaHei UI" "星帆一键重装系统环境检测" || die "the UI font has no Chinese glyphs"
screenshot startup

# The backup page is refused while the check runs: a 5-second countdown box that confirms by itself.
drive click 工具条EX1#3 >/dev/null || die "no toolbar button 3"
expect_eq "wait box" "$(drive box 10)" "确认倒计时:|正在对系统进行检测,马上就好,请稍等...|我知道了"
drive wait-caption 选择夹EX_全局 2 15 || die "the countdown did not end on the reinstall page"
expect_eq "inner page after the countdown" "$(drive caption 选择夹EX_一键重装)" "1"
drive box 0.2 >/dev/null 2>&1 && die "the countdown box is still open"

# The close question: cancel keeps the program, confirm ends it.
drive click 窗口EX1#3 || die "no close button"
expect_eq "exit question" "$(drive box 10)" "温馨提示|感谢您的使用，是否确认退出？|确定|取消"
drive answer 取消 || die "cannot answer the exit question"
sleep 1
kill -0 "$PROGRAM_PID" 2>/dev/null || die "cancel ended the program"
drive click 窗口EX1#3 >/dev/null
drive answer 确定 10 || die "cannot confirm the exit question"
wait_program_exit 30
echo "program ended after the confirmed close"
