# The main job through the program's own window, shared by the reinstall scenarios and ./x demo:
# the update check, the environment check, the system list, a click on a system, the download to
# 100 % with its verification, the confirmation, the staged hand-off and the restart request.
# Sourced after lib.sh and handoff_runner/scenario_lib.sh.

step() { echo "== $*"; }

# The download page's state, and waiting up to SECONDS for it to read TEXT.
status() { drive caption 标签EX_状态; }
wait_status() {  # wait_status TEXT SECONDS
  drive wait-caption 标签EX_状态 "$1" "$2" >/dev/null || die "the state never read '$1' (it reads '$(status)')"
}

# main_job_prefix NAME WINDOWS-VERSION: a prefix with the outside programs' doubles, a drive D:
# for the image, and the boot files of that Windows version on C:.
main_job_prefix() {
  handoff_prefix "$1" "$2"
  case "$2" in
    winxp*)
      printf 'NTLDR' >"$C/ntldr"
      printf '[boot loader]\r\ntimeout=30\r\ndefault=multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS\r\n[operating systems]\r\nmulti(0)disk(0)rdisk(0)partition(1)\\WINDOWS="Microsoft Windows XP Professional" /noexecute=optin /fastdetect\r\n' >"$C/boot.ini" ;;
    *)
      printf 'BOOTMGR' >"$C/bootmgr"
      mkdir -p "$C/boot" && printf 'regf' >"$C/boot/BCD" ;;
  esac
}

# wait_for_box_following NAME SECONDS: until a message box shows, printing the control's
# caption as it changes meanwhile (the download's state, say).
wait_for_box_following() {
  local i now last=""
  for i in $(seq $(($2 * 2))); do
    drive box 0 >/dev/null 2>&1 && return 0
    now=$(drive caption "$1" 2 2>/dev/null)
    [ "$now" != "$last" ] && { echo "   $1: $now ($(drive caption 标签EX_下载进度 2>/dev/null))"; last=$now; }
    sleep 0.5
  done
  return 1
}

# main_job_walk ITEM: from the start of the program to the restart, installing catalogue ITEM.
# SHOTS names the screenshots (a prefix). Leaves IMAGE_NAME (the downloaded file's name).
main_job_walk() {
  local item=$1
  step "starting StarSail under Wine"
  start_program
  drive wait-window "星帆一键重装系统" 90 >/dev/null || die "the main window did not appear"
  screenshot "$SHOTS-1-home"
  step "the update check and the environment check"
  drive click 超级按钮EX_开始重装 >/dev/null || die "cannot open the reinstall page"
  wait_flag 超级按钮EX_环境检测_下一步 'enabled=1' 180 || die "the environment check did not finish"
  sleep 0.5
  screenshot "$SHOTS-2-check"
  local row
  for row in 图片框EX8 图片框EX10 图片框EX9; do expect_tint "check row $row" $row green; done
  echo "   network: $(drive caption 超级按钮EX_云), engine: $(drive caption 超级按钮EX_云加速), system: $(drive caption 标签EX_当前系统名称)"
  step "the system list"
  drive click 超级按钮EX_环境检测_下一步 >/dev/null || die "cannot go to the system list"
  drive caption "图标列表框EX_系统列表#$item#7" 60 >/dev/null || die "the system list has no item $item"
  sleep 1
  screenshot "$SHOTS-3-systems"
  step "downloading item $item"
  drive click "图标列表框EX_系统列表#$item#7" >/dev/null || die "cannot press the item's button"
  wait_for_box_following 标签EX_状态 300 || die "the download did not end in a question: $(drive caption 标签EX_状态)"
  IMAGE_NAME=$(drive caption 标签EX_系统名称)
  echo "   $IMAGE_NAME: $(drive caption 标签EX_已下载) of $(drive caption 标签EX_文件大小), $(drive caption 标签EX_下载进度)"
  expect_eq "the image's digest checked" "$(drive caption 标签EX_状态)" "校验通过"
  step "the confirmation"
  screenshot "$SHOTS-4-downloaded"
  expect_eq "confirmation" "$(drive box 120)" "确认倒计时：|确认之后将会执行系统重装命令并自动重启，是否确认系统重装操作？|确认执行|取消操作"
  drive answer 确认执行 >/dev/null || die "cannot confirm"
  step "the hand-off and the restart"
  wait_program_exit 120
  timeout 60 /usr/lib/wine/wineserver -w
}

# What the program staged, for a person to read.
show_staged() {
  local f
  for f in dos.txt boot.ini StarSail/handoff.state; do
    [ -f "$C/$f" ] && { echo "--- C:\\${f//\//\\}"; iconv -f cp936 -t utf-8 "$C/$f" | tr -d '\r'; echo; }
  done
  echo "--- the BCD editor's and the other outside programs' command lines"
  recorded || echo "(none)"
  echo "--- files on the boot partition C:"
  ls -la "$C" | grep -iE 'smldr|smdos|bootfont|dos.txt|boot.ini' || true
  echo "--- the log's lines of the hand-off (C:\\StarSail\\StarSail.log)"
  grep -aE 'hand-off|handoff|boot|Ghost|restart|run ' "$C/StarSail/StarSail.log" | tail -n 40 || true
}

# expect_staged_reinstall SAMPLE-IMAGE MENU (bcd or boot.ini, as the record names it): the checks of a staged reinstall.
expect_staged_reinstall() {
  local name; name=$(basename "$1")
  expect_same "the downloaded image" "$D/$name" "$1"
  grep -q "src=\"1:2:\\\\$name\"" "$C/dos.txt" || die "dos.txt does not read the image: $(tr -d '\r' <"$C/dos.txt")"
  grep -q 'dst=1:1' "$C/dos.txt" || die "dos.txt does not restore onto the first partition"
  expect_same "smldr" "$C/smldr" "$STAND_INS/smldr"
  expect_same "smdos.ima" "$C/smdos.ima" "$STAND_INS/smdos.ima"
  tr -d '\r' <"$C/StarSail/handoff.state" | grep -qx "bootMenu=$2" || die "the record names no $2 entry"
  tr -d '\r' <"$C/StarSail/handoff.state" | grep -qx 'restart=requested' || die "the record asks for no restart"
  case "$2" in
    bcd) recorded | grep -q '/bootsequence' || die "the entry does not boot once: $(recorded)" ;;
    boot.ini) grep -qa 'c:\\smldr=' "$C/boot.ini" || die "boot.ini has no entry" ;;
  esac
  grep -aq "boot entry" "$C/StarSail/StarSail.log" || die "the log does not tell the boot entry"
  echo "ok: the hand-off staged for $name"
}

# reinstall_scenario NAME WINDOWS-VERSION ITEM IMAGE MENU: the main job from a fresh prefix to the
# restart request, installing catalogue ITEM (the sample's IMAGE), and the checks of what it staged.
reinstall_scenario() {
  trap 'stop_server; /usr/lib/wine/wineserver -k >/dev/null 2>&1' EXIT
  main_job_prefix "$1" "$2"
  start_server "$SAMPLE_ROOT"
  STARSAIL_INI=$(local_server_ini "$SERVER_PORT")
  SHOTS=$SCENARIO
  main_job_walk "$3"
  show_staged
  expect_staged_reinstall "$SAMPLE_ROOT/images/$4" "$5"
}
