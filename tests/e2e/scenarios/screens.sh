#!/usr/bin/env bash
# Every page, the update and about windows, a message box and the menu, shown at 100 % and at
# 150 % display scaling against the local catalogue server: screenshots into the output folder,
# and on each page no label's text covers another's and every shown text has real glyphs.
set -uo pipefail
SCENARIO=screens
. "$(dirname "$0")/../lib.sh"

# The sample catalogue's pictures name port 8080; another port still serves the lists.
SERVER_PORT=8080
if ss -ltn 2>/dev/null | grep -q ":$SERVER_PORT "; then SERVER_PORT=$(free_port); fi
trap 'stop_server; /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true' EXIT
start_server "$SAMPLE_ROOT"
STARSAIL_INI=$(local_server_ini "$SERVER_PORT")

# The page is drawn and its labels and glyphs are checked; then the screenshot.
page() {  # page NAME
  sleep 1
  drive labels || die "$1: label texts overlap or are cut"
  drive glyphs-shown >/dev/null || die "$1: a shown text has characters without glyphs"
  screenshot "screens-$SCALE-$1"
}

wait_enabled() {  # wait_enabled CONTROL SECONDS
  local i
  for i in $(seq $(( $2 * 2 ))); do
    drive flags "$1" | grep -q 'enabled=1' && return 0
    sleep 0.5
  done
  die "$1 is still disabled after $2 s"
}

wait_focus() {  # wait_focus NAME|CAPTION
  local i
  for i in $(seq 100); do
    [ "$(drive focus 2>/dev/null)" = "$1" ] && { echo "ok: focus on $1"; return 0; }
    sleep 0.2
  done
  die "the focus is on '$(drive focus 2>/dev/null)', not on '$1'"
}

# Tab goes through the caption buttons, the toolbar and the home page in reading order, each
# control reachable by its caption; Enter presses the focused button.
keyboard_walk() {
  local stop
  for stop in "窗口EX1#1|菜单" "窗口EX1#2|最小化" "窗口EX1#3|关闭" "工具条EX1#1|主页" "工具条EX1#2|一键重装" \
              "工具条EX1#3|备份还原" "工具条EX1#4|系统必备" "工具条EX1#5|小工具" "超级按钮EX_开始重装|开始重装"; do
    drive key 超级按钮EX_版本 tab || die "cannot press tab"
    wait_focus "$stop"
  done
  screenshot "screens-$SCALE-focus"
  drive key 超级按钮EX_开始重装 enter || die "cannot press enter"
  drive wait-caption 选择夹EX_全局 2 10 || die "enter on 开始重装 did not open the reinstall page"
}

tour() {  # tour SCALE
  SCALE=$1
  start_program
  drive wait-window "星帆一键重装系统" 60 >/dev/null || die "main window did not appear"
  page home
  # Under the mouse: a toolbar button on the banner and the main action.
  drive hover 工具条EX1#4 && sleep 0.5 && screenshot "screens-$SCALE-hover-toolbar"
  drive hover 超级按钮EX_开始重装 && sleep 0.5 && screenshot "screens-$SCALE-hover-button"
  drive hover - >/dev/null
  [ "$SCALE" = 100 ] && keyboard_walk || drive click 超级按钮EX_开始重装 >/dev/null
  wait_enabled 超级按钮EX_环境检测_下一步 120
  page check
  drive click 超级按钮EX_环境检测_下一步 >/dev/null
  sleep 2
  page systems
  drive click 单选框EX_下载文件 >/dev/null
  page download
  expect_eq "download size" "$(drive caption 标签EX_文件大小)" "0.00 MB"
  drive click 工具条EX1#3 >/dev/null
  drive wait-caption 按钮EX_执行备份还原 执行 60 || die "the backup page did not fill"
  # A path in the field shows its line centred like the label beside it.
  drive set-text 编辑框EX_备份还原映像路径 'C:\StarSail_Bak_090507.GHO' >/dev/null || die "cannot type the image path"
  page backup
  # Both lists' headers: every caption fits its column, and the columns fit the list.
  drive headers 超级列表框EX_磁盘分区列表 || die "the partition list's headers are cut or reach past it"
  drive headers 超级列表框EX_映像搜索列表 || die "the image list's headers are cut or reach past it"
  drive click 工具条EX1#4 >/dev/null
  sleep 3
  page software
  drive click 工具条EX1#5 >/dev/null
  sleep 3
  page tools

  drive click 超级按钮EX_版本 >/dev/null
  drive wait-window "更新" 20 >/dev/null || die "the update window did not open"
  drive wait-caption updateWindow/标签EX_最新版本 1.5.0.1 20 || die "the update window did not fill"
  page update
  drive click updateWindow/窗口EX1#3 >/dev/null
  drive wait-gone "更新" 10 || die "the update window did not close"

  drive click 窗口EX1#1 >/dev/null
  sleep 1
  screenshot "screens-$SCALE-menu"
  # The sixth item, past the separator: 关于.
  drive menu-keys down down down down down enter || die "cannot choose in the menu"
  drive wait-caption aboutWindow/标签EX_版本 V1.5.0.1 20 || die "the about window did not open"
  page about
  drive click aboutWindow/图片框EX2 >/dev/null
  sleep 1

  drive click 窗口EX1#3 >/dev/null
  expect_eq "exit question" "$(drive box 20)" "温馨提示|感谢您的使用，是否确认退出？|确定|取消"
  screenshot "screens-$SCALE-box"
  drive answer 确定 || die "cannot confirm the exit"
  wait_program_exit 30
}

# Started without the server: the network row says the service is down, and each empty list
# says why and offers 重新加载, which loads it once the server is back.
without_server() {  # without_server SCALE
  SCALE=$1
  stop_server
  start_program
  drive wait-window "更新" 60 >/dev/null || die "no update window without the server"
  expect_eq "update window without a server" "$(drive box 60)" "温馨提示|连接服务器失败，无法获取最新版本！|我知道了"
  drive answer 我知道了 >/dev/null
  drive wait-flags updateWindow/按钮EX_更新 visible=0 5 || die "the update window offers a download without a version"
  drive click updateWindow/窗口EX1#3 >/dev/null && drive wait-gone "更新" 10 || die "cannot close the update window"
  drive wait-window "星帆一键重装系统" 60 >/dev/null || die "main window did not appear"
  drive click 超级按钮EX_开始重装 >/dev/null
  wait_enabled 超级按钮EX_环境检测_下一步 120
  expect_eq "network row without the server" "$(drive caption 标签EX18)" "网络正常，但服务器无响应"
  page check-noserver
  drive click 超级按钮EX_环境检测_下一步 >/dev/null
  drive wait-flags 标签EX_系统列表提示 visible=1 20 || die "the empty system list says nothing"
  page systems-noserver
  drive click 工具条EX1#4 >/dev/null
  drive wait-flags 标签EX_必备软件提示 visible=1 20 || die "the empty software list says nothing"
  drive caption 标签EX_必备软件提示 | grep -q "无法连接服务器，未能获取软件列表" ||
    die "the software page's notice: $(drive caption 标签EX_必备软件提示)"
  page software-noserver
  start_server "$SAMPLE_ROOT"
  drive click 按钮EX_必备软件重试 >/dev/null || die "cannot press 重新加载"
  drive caption "图标列表框EX_必备软件#1#7" 60 >/dev/null || die "重新加载 did not load the software list"
  drive wait-flags 标签EX_必备软件提示 visible=0 10 || die "the notice stays over the loaded list"
  echo "ok: 重新加载 loaded the software list"
  drive click 窗口EX1#3 >/dev/null
  drive answer 确定 20 >/dev/null || die "cannot confirm the exit"
  wait_program_exit 30
}

tour 100
without_server 100

# 150 %: a prefix of its own with the display at 144 dots per inch.
wine_fresh_prefix "$OUT/prefix-screens-150"
"$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
"$WINE" reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
/usr/lib/wine/wineserver -w
tour 150
without_server 150
echo "screenshots: $OUT/screens-*.png"
