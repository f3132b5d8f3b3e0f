# Sourced by the backup and restore scenarios after lib.sh and handoff_runner/scenario_lib.sh:
# the program itself, driven through its backup and restore page, against a local catalogue
# server (the environment check must finish before the page opens). The prefix has the drives
# C: and D: only, and the doubles of scenario_lib.sh stand in for the outside programs.
# backup_prefix NAME WINDOWS-VERSION
backup_prefix() {
  handoff_prefix "$1" "$2"
  SERVER_PID="" SMALL_ROOT=""
  trap 'stop_backup_scenario' EXIT
  trap 'exit 1' TERM INT  # a time-out ends the scenario through its clean-up too
  rm -f "$WINEPREFIX/dosdevices/z:"  # the host's root: one more drive to list and search
  small_system_drive
  start_server "$SAMPLE_ROOT"
  STARSAIL_INI=$(local_server_ini "$SERVER_PORT")
}

# A backup weighs what the source uses against the room on the target. The prefix and D: share
# the host's file system, which may be more than half full, so C: gets a root of its own on a
# small, nearly empty file system (a tmpfs; STARSAIL_SMALL_FS names another): drive_c becomes a
# link to it, and its folders link back to the prefix's. Files written to the root of C: (the
# hand-off's) land there.
small_system_drive() {
  SMALL_ROOT=$(mktemp -d "${STARSAIL_SMALL_FS:-/dev/shm}/starsail-c-XXXXXX") || die "no folder on a small file system"
  mv "$WINEPREFIX/drive_c" "$WINEPREFIX/drive_c.folders"
  local entry
  for entry in "$WINEPREFIX/drive_c.folders"/*; do ln -s "$entry" "$SMALL_ROOT/$(basename "$entry")"; done
  ln -s "$SMALL_ROOT" "$WINEPREFIX/drive_c"
}

# The program's estimate (Wine reports the caller's free bytes as the drive's free bytes) lets a
# backup of C: into D: go on: C:'s file system uses less than D:'s has free.
expect_room_for_backup() {
  { stat -f -c '%b %a %S' "$SMALL_ROOT"; stat -f -c '%a %S' "$D"; } |
    awk 'NR == 1 { used = ($1 - $2) * $3 } NR == 2 { room = $1 * $2 }
         END { if (used < room) exit 0; printf "C: uses %.0f bytes, D: has %.0f free\n", used, room; exit 1 }' ||
    die "no room for the backup: set STARSAIL_SMALL_FS to an emptier file system than ${STARSAIL_SMALL_FS:-/dev/shm}"
}

# Ends the prefix and the server; the program's log, which lies on C:'s small file system, is
# kept beside the scenario's.
stop_backup_scenario() {
  /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  cp "$WINEPREFIX/drive_c/StarSail/StarSail.log" "$OUT/StarSail-$SCENARIO.log" 2>/dev/null || true
  [ -z "$SERVER_PID" ] || kill "$SERVER_PID" 2>/dev/null || true
  [ -z "$SMALL_ROOT" ] || rm -rf "$SMALL_ROOT"
}

# Polls COMMAND (a shell condition) every half second for up to SECONDS; fails with WHAT.
wait_until() {  # wait_until SECONDS WHAT COMMAND...
  local seconds=$1 what=$2 i
  shift 2
  for i in $(seq $((seconds * 2))); do
    "$@" && return 0
    sleep 0.5
  done
  die "$what after ${seconds}s"
}

drive_enabled() { drive flags "$1" | grep -q 'enabled=1'; }
drive_disabled() { drive flags "$1" | grep -q 'enabled=0'; }
test_current_row() { [ "$(drive current-row "$1")" = "$2" ]; }
check_finished() { drive flags 超级按钮EX_环境检测_下一步 | grep -q 'enabled=1'; }
page_filled() {
  [ -n "$(drive rows 超级列表框EX_磁盘分区列表)" ] && [ "$(drive caption 按钮EX_执行备份还原)" = "执行" ] &&
    drive flags 按钮EX_执行备份还原 | grep -q 'enabled=1'
}

# Starts the program, waits for the environment check to finish, opens the backup and restore
# page (toolbar button 3) and waits until its partition rows are there and the image search has
# ended.
open_backup_page() {
  start_program
  drive wait-window "星帆一键重装系统" 60 >/dev/null || die "the main window did not appear"
  wait_until 120 "the environment check has not finished" check_finished
  drive click '工具条EX1#3' || die "cannot click toolbar button 3"
  wait_until 120 "the backup page is not filled" page_filled
}

# The program's log, without the time at the start of each line.
program_log() { sed -e 's/^[0-9-]* [0-9:]* //' "$WINEPREFIX/drive_c/StarSail/StarSail.log" | tr -d '\r'; }

# expect_log WHAT LINE: the log holds that exact line.
expect_log() {
  program_log | grep -qxF "$2" || die "$1: no log line '$2' in: $(program_log)"
  echo "ok: $1"
}
