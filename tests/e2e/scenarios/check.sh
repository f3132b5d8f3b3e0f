#!/usr/bin/env bash
# Start-up against the local catalogue server: the environment check passes its three rows and
# reads the Wine system; the system list shows the catalogue; the update window opens only when
# the server's version differs. Then the server goes away: a re-check fails the network row with
# words that say the service is down and keeps the filled list; started without the server, the
# list says why it is empty, and once the server is back a re-check loads it.
set -uo pipefail
SCENARIO=check
. "$(dirname "$0")/../lib.sh"
trap 'stop_server; /usr/lib/wine/wineserver -k >/dev/null 2>&1' EXIT
wine_set_version win7
printf "BOOTMGR" >"$WINEPREFIX/drive_c/bootmgr"  # a Windows 7 boot partition
mkdir -p "$WINEPREFIX/drive_c/boot" && printf "regf" >"$WINEPREFIX/drive_c/boot/BCD"
ROOT_COPY=$(sample_root_copy)

# 1. Our version on the server: no update window, the check passes, the list is filled.
start_server "$ROOT_COPY"
STARSAIL_INI=$(local_server_ini "$SERVER_PORT")
start_program
drive wait-window "星帆一键重装系统" 60 >/dev/null || die "main window did not appear"
wait_flag 超级按钮EX_环境检测_下一步 'enabled=1' 120 || die "the environment check did not finish"
drive wait-window "更新" 0 >/dev/null 2>&1 && die "the update window opened although the versions are equal"
drive click 超级按钮EX_开始重装 || die "cannot open the reinstall page"
sleep 1
screenshot check-passed
for row in 图片框EX8 图片框EX10 图片框EX9; do expect_tint "status picture $row" $row green; done
expect_eq "server status" "$(drive caption 超级按钮EX_云)" "成功连接服务器"
expect_eq "engine status" "$(drive caption 超级按钮EX_云加速)" "云加速开启成功"
drive caption 标签EX_当前系统名称 | grep -q 'Windows 7' || die "system name: $(drive caption 标签EX_当前系统名称)"
expect_eq "bitness" "$(drive caption 标签EX_系统位数)" "64-bit"
expect_eq "system drive" "$(drive caption 标签EX_系统盘)" "C:"
expect_eq "partition style" "$(drive caption 标签EX_分区形式)" "MBR"
for item in 1 2 3; do
  expect_eq "system list item $item" "$(drive caption "图标列表框EX_系统列表#$item#7" 20)" "立即安装"
done
drive caption "图标列表框EX_系统列表#4#7" 1 >/dev/null 2>&1 && die "the system list has more than the catalogue's three items"

# 2. The server goes away: the re-check keeps the list as it is (filled) and asks nothing.
stop_server
drive click 超级按钮EX_环境检测_重新检测 || die "cannot start a re-check"
wait_flag 超级按钮EX_环境检测_重新检测 'enabled=1' 120 || die "the re-check did not finish"
drive box 2 >/dev/null 2>&1 && die "the re-check without a server showed a message"
# The host still answers the ping; the service does not, and the row says which.
expect_eq "server status without the service" "$(drive caption 超级按钮EX_云)" "服务器连接失败"
expect_eq "network row without the service" "$(drive caption 标签EX18)" "网络正常，但服务器无响应"
expect_tint "network row without the service" 图片框EX8 red
screenshot check-service-down
drive click "mainWindow/窗口EX1#3" && drive answer 确定 20 >/dev/null || die "cannot end the program"
wait_program_exit 30

# 3. A different version on the server: the update window opens and shows it; started without
#    the server, the list stays empty; a re-check once the server is back loads it.
printf '1.6.0.0' > "$ROOT_COPY/Daruze/starsail/updata.ini"
start_program
drive wait-window "更新" 60 >/dev/null || die "no update window for a newer version"
wait_caption_ok() { drive wait-caption "$@" >/dev/null || die "$(drive wait-caption "$@" 2>&1)"; }
# The server is still down: the window's own fetch fails and says so.
expect_eq "update window without a server" "$(drive box 60)" "温馨提示|连接服务器失败，无法获取最新版本！|我知道了"
drive answer 我知道了
drive click "updateWindow/窗口EX1#3" && drive wait-gone "更新" 10 || die "cannot close the update window"
wait_flag 超级按钮EX_环境检测_下一步 'enabled=1' 120 || die "the check without a server did not finish"
drive caption "图标列表框EX_系统列表#1#7" 1 >/dev/null 2>&1 && die "the system list is filled without a server"
start_server "$ROOT_COPY"
drive click 超级按钮EX_环境检测_重新检测 || die "cannot start the re-check"
drive caption "图标列表框EX_系统列表#3#7" 120 >/dev/null || die "the re-check with the server back did not load the list"
echo "ok: the re-check loaded the system list"
drive click 超级按钮EX_版本 || die "cannot press the version button"
drive wait-window "更新" 20 >/dev/null || die "the version button opens no update window"
wait_caption_ok 标签EX_最新版本 1.6.0.0 30
screenshot check-update-window
