#!/usr/bin/env bash
# Every toolbar button and page, the wizard's steps, both menus, the status bar's buttons, the
# tray icon's messages, hiding and showing, and both ways out: the exit question (取消 keeps the
# program, 确定 ends it) and the tray menu's 退出. The program talks to starsail-server on
# loopback, so the check finishes; the links it opens go to a recording stand-in for the browser.
set -uo pipefail
SCENARIO=navigation
. "$(dirname "$0")/../lib.sh"

# The catalogue server on a free loopback port.
trap 'stop_server; /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true' EXIT
start_server "$SAMPLE_ROOT"
BASE="http://127.0.0.1:$SERVER_PORT"
echo "server: $BASE"

# A prefix of its own, in which web links open the recorder instead of a browser.
wine_fresh_prefix "$OUT/prefix-$SCENARIO"
C="$WINEPREFIX/drive_c"
cp "$BUILD/tests/recorder.exe" "$C/windows/system32/browser.exe"
for scheme in http https; do
  "$WINE" reg add "HKCR\\$scheme\\shell\\open\\command" /ve /d '"C:\windows\system32\browser.exe" "%1"' /f >/dev/null 2>&1
done
"$WINE" reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /d '' /f >/dev/null 2>&1
/usr/lib/wine/wineserver -w
RECORDED="$C/recorded-commands.txt"

STARSAIL_INI="[settings]
catalogueBaseUrl=$BASE
resolverBaseUrl=$BASE
officialSiteUrl=$BASE/index.html
usageGuideUrl=$BASE/guide.html
feedbackPageUrl=$BASE/feedback.html
supportChatUrl=$BASE/support.html
"

# expect_opened WHAT URL: the browser stand-in was started with URL (within 20 seconds).
expect_opened() {
  local i
  for i in $(seq 200); do
    grep -qF "\"$2\"" "$RECORDED" 2>/dev/null && { echo "ok: $1 opened $2"; rm -f "$RECORDED"; return 0; }
    sleep 0.1
  done
  die "$1: $2 was not opened; recorded: $(cat "$RECORDED" 2>/dev/null | tr -d '\r')"
}

expect_page() {  # expect_page WHAT CONTROL PAGE
  drive wait-caption "$2" "$3" 10 || die "$1: $2 shows page $(drive caption "$2")"
  echo "ok: $1 shows page $3 of $2"
}

# window_gone NAME: no window of that layout name is left (within 10 seconds).
window_gone() {
  local i
  for i in $(seq 100); do
    drive flags "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# list_loaded WHAT LIST: the list's first item has its button (the catalogue arrived).
list_loaded() {
  drive caption "$2#1#7" 30 >/dev/null || die "$1: $2 has no items"
  echo "ok: $1 loaded"
}

expect_step() {  # expect_step WHAT STEP: the wizard's page and the radio that marks it
  local radios=(单选框EX_环境检测 单选框EX_选择系统 单选框EX_下载文件) n
  expect_page "$1" 选择夹EX_一键重装 "$2"
  for n in 1 2 3; do
    local want=0; [ "$n" = "$2" ] && want=1
    drive wait-flags "${radios[n-1]}" "checked=$want" 5 || die "$1: ${radios[n-1]} is not checked=$want"
  done
}

start_program
drive wait-window "星帆一键重装系统" 60 >/dev/null || die "main window did not appear"
drive wait-flags 超级按钮EX_环境检测_下一步 enabled=1 180 || die "the environment check did not finish"
expect_eq "connection" "$(drive caption 超级按钮EX_云)" "成功连接服务器"
screenshot navigation-1-checked

# The home page's start button, then the toolbar, button by button.
expect_page "at start" 选择夹EX_全局 1
drive click 超级按钮EX_开始重装 && expect_page "开始重装" 选择夹EX_全局 2
expect_step "the wizard at first" 1
list_loaded "the system list" 图标列表框EX_系统列表
drive click 工具条EX1#1 && expect_opened "主页" "$BASE/index.html"
drive click 工具条EX1#3 && expect_page "备份还原" 选择夹EX_全局 3
drive click 工具条EX1#4 && expect_page "系统必备" 选择夹EX_全局 4
list_loaded "系统必备" 图标列表框EX_必备软件
drive click 工具条EX1#5 && expect_page "小工具" 选择夹EX_全局 5
list_loaded "小工具" 图标列表框EX_小工具
screenshot navigation-2-tools
drive click 工具条EX1#2 && expect_page "一键重装" 选择夹EX_全局 2

# The wizard's steps: radios, the names under them, the next button, the status readouts.
drive click 单选框EX_下载文件 && expect_step "radio 下载文件" 3
drive click 标签EX2 && expect_step "name 选择系统" 2
drive click 标签EX4 && expect_step "name 环境检测" 1
drive click 超级按钮EX_环境检测_下一步 && expect_step "下一步" 2
drive click 超级按钮EX_云 && expect_step "the connection readout" 1
drive click 工具条EX1#5 && drive click 超级按钮EX_云加速 && expect_page "the engine readout" 选择夹EX_全局 2
expect_step "the engine readout" 1

# The status bar.
drive click 超级按钮EX_在线客服 && expect_opened "在线客服" "$BASE/support.html"
drive click 超级按钮EX_分享 && expect_opened "一键分享" "$(curl -s "$BASE/Daruze/starsail/share.txt")"
drive click 超级按钮EX_版本
drive wait-window "更新" 20 >/dev/null || die "the version button opened no update window"
drive wait-caption updateWindow/标签EX_最新版本 "1.5.0.1" 20 || die "the update window was not filled"
drive wait-caption updateWindow/标签EX_版本提示 "当前已是最新版本" 20 || die "the update window does not say ours is the newest"
drive wait-flags updateWindow/按钮EX_更新 visible=0 5 || die "the update window offers a download of our own version"
drive click updateWindow/窗口EX1#3 && window_gone updateWindow || die "the update window did not close"

# moreMenu on the caption's menu button: 1 官方网址, 2 使用方法, 3 版本更新, 4 交流反馈, 5 关于.
more_menu() { drive click mainWindow/窗口EX1#1 && drive menu-choose "$1"; }
more_menu 1 && expect_opened "官方网址" "$BASE/index.html"
more_menu 2 && expect_opened "使用方法" "$BASE/guide.html"
more_menu 4 && expect_opened "交流反馈" "$BASE/feedback.html"
more_menu 3 && drive wait-window "更新" 20 >/dev/null || die "版本更新 opened no update window"
drive click updateWindow/窗口EX1#3 && window_gone updateWindow || die "the update window did not close"
more_menu 5 && drive wait-flags aboutWindow visible=1 20 || die "关于 opened no about window"
expect_eq "about window's version" "$(drive caption aboutWindow/标签EX_版本)" "V1.5.0.1"
drive click aboutWindow/图片框EX2 && window_gone aboutWindow || die "the about window did not close"

# The tray icon: trayMenu on a right click; hiding and showing.
drive tray 516 && drive menu-choose 1 && expect_opened "tray 官方网址" "$BASE/index.html"
drive click mainWindow/窗口EX1#2 && drive wait-flags mainWindow visible=0 10 || die "minimise did not hide the window"
drive tray 515 && drive wait-flags mainWindow visible=1 10 || die "a double-click on the icon did not show the window"
drive click mainWindow/窗口EX1#2 && drive wait-flags mainWindow visible=0 10 || die "minimise did not hide the window"
drive tray 516 && drive menu-choose 3 && drive wait-flags mainWindow visible=1 10 || die "主界面 did not show the window"
drive taskbar-created && drive tray 515
expect_eq "after the shell's restart" "$(drive flags mainWindow)" "visible=1 enabled=1 checked=0 iconic=0"
screenshot navigation-3-shown

# The exit question: 取消 keeps the program, 确定 ends it.
drive click mainWindow/窗口EX1#3
expect_eq "exit question" "$(drive box 20)" "温馨提示|感谢您的使用，是否确认退出？|确定|取消"
drive answer 取消 && drive wait-gone "温馨提示" 10 || die "the question did not close"
expect_eq "after 取消" "$(drive flags mainWindow)" "visible=1 enabled=1 checked=0 iconic=0"
kill -0 "$PROGRAM_PID" 2>/dev/null || die "取消 ended the program"
drive click mainWindow/窗口EX1#3 && drive answer 确定 20 || die "no exit question to confirm"
wait_program_exit 30
echo "ok: 确定 ended the program"

# The tray menu's 退出 ends it without the question.
start_program
drive wait-window "星帆一键重装系统" 60 >/dev/null || die "main window did not appear again"
# The preparation adds the icon before the checks: once the network row has answered it is there.
drive wait-caption 超级按钮EX_云 "成功连接服务器" 120 || die "the network check did not answer"
drive tray 516 && drive menu-choose 2
wait_program_exit 30
echo "ok: 退出 ended the program"
