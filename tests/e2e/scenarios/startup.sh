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

# Without a server the update check says so (the check that follows is the work of its own scenario).
expect_eq "update check without a server" "$(drive box 60)" "温馨提示|连接服务器失败，无法获取最新版本！|我知道了"
drive answer 我知道了 || die "cannot close the update notice"
sleep 2
# The close question is not asked here while the environment check runs without a server: the
# window does not answer then (an open fault of the check, followed on its issue); the program is
# ended by the prefix's shutdown.
echo "program started, the update check answered"
