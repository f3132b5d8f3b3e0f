#!/usr/bin/env bash
# Answers from the network that must not be taken at their word: a resolver that accepts the
# connection and never answers, and a digest sidecar that is an HTML page. Each ends with the
# page's message; nothing is downloaded for the garbage digest, nothing is staged.
set -uo pipefail
SCENARIO=network_checks
. "$(dirname "$0")/../lib.sh"
. "$(dirname "$0")/../handoff_runner/scenario_lib.sh"
. "$(dirname "$0")/../main_job.sh"
SILENT_PID=""
trap 'stop_server; [ -n "$SILENT_PID" ] && kill "$SILENT_PID" 2>/dev/null; /usr/lib/wine/wineserver -k >/dev/null 2>&1' EXIT

main_job_prefix network_checks win7
ROOT_COPY=$(sample_root_copy)
# Windows 7's sidecar is a web page answered with 200, as a misconfigured mirror sends.
rm "$ROOT_COPY/images"; mkdir "$ROOT_COPY/images"
cp "$SAMPLE_ROOT"/images/*.GHO "$ROOT_COPY/images/"
printf '<html><body>Welcome to our mirror</body></html>\n' > "$ROOT_COPY/images/Win7_x64.GHO.sha256"
start_server "$ROOT_COPY"

# A server that accepts connections (the system completes them) and never says a word.
SILENT_PORT_FILE="$OUT/silent-port-$SCENARIO"
rm -f "$SILENT_PORT_FILE"
python3 -c '
import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(64)
open(sys.argv[1], "w").write(str(s.getsockname()[1]))
time.sleep(3600)' "$SILENT_PORT_FILE" &
SILENT_PID=$!
for _ in $(seq 50); do [ -s "$SILENT_PORT_FILE" ] && break; sleep 0.1; done
SILENT_PORT=$(cat "$SILENT_PORT_FILE")

no_handoff() {
  [ ! -e "$C/dos.txt" ] && [ ! -e "$C/StarSail/handoff.state" ] || die "$1 staged a hand-off"
  kill -0 "$PROGRAM_PID" 2>/dev/null || die "$1 ended the program"
  echo "ok: nothing staged after $1"
}

open_system_list() {
  drive wait-window "星帆一键重装系统" 90 >/dev/null || die "the main window did not appear"
  wait_flag 超级按钮EX_环境检测_下一步 'enabled=1' 180 || die "the environment check did not finish"
  drive click 超级按钮EX_环境检测_下一步 >/dev/null
  drive caption "图标列表框EX_系统列表#2#7" 60 >/dev/null || die "the system list lacks Windows 7"
}

quit_program() {
  drive click "mainWindow/窗口EX1#3" >/dev/null && drive answer 确定 20 >/dev/null
  wait_program_exit 30
}

# 1. The resolver never answers: the page leaves "正在获取链接..." within the request's time-out
#    and says that the link could not be had.
STARSAIL_INI="$(local_server_ini "$SERVER_PORT")
resolverBaseUrl=http://127.0.0.1:$SILENT_PORT
"
start_program
open_system_list
drive click "图标列表框EX_系统列表#2#7" >/dev/null || die "cannot start the Windows 7 download"
wait_status 正在获取链接... 20
expect_eq "a silent resolver" "$(drive box 90)" "温馨提示|获取下载链接失败，请检查网络后重试！|我知道了"
expect_eq "state after the silent resolver" "$(status)" "获取链接失败"
drive answer 我知道了 >/dev/null
grep -aq 'download link not resolved (timed out)' "$C/StarSail/StarSail.log" || die "the log does not tell the time-out"
no_handoff "a silent resolver"
quit_program

# 2. The sidecar is a web page: the image is never downloaded or offered; the page says why
#    and offers to ask again.
STARSAIL_INI=$(local_server_ini "$SERVER_PORT")
start_program
open_system_list
drive click "图标列表框EX_系统列表#2#7" >/dev/null || die "cannot start the Windows 7 download"
expect_eq "a garbage digest" "$(drive box 90)" "温馨提示|服务器提供的校验值无法识别，无法确认镜像是否完好，不能用于安装系统。
是否重新下载？|重新下载|取消"
expect_eq "state after the garbage digest" "$(status)" "校验值无效"
drive answer 取消 >/dev/null
grep -aq 'Welcome to our mirror' "$C/StarSail/StarSail.log" || die "the log does not show the digest text read"
[ ! -e "$D/Win7_x64.GHO" ] && [ ! -e "$D/Win7_x64.GHO.part" ] || die "the image was downloaded all the same"
echo "ok: nothing downloaded for an unreadable digest"
no_handoff "a garbage digest"
quit_program
