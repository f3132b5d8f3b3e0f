#!/usr/bin/env bash
# Checks the release build's StarSail.exe: a 32-bit PE with the manifest and version 1.5.0.1.
set -uo pipefail
EXE="${1:?path to the release StarSail.exe}"
fail() { echo "FAIL release: $*"; exit 1; }
[ -f "$EXE" ] || fail "no $EXE"
file "$EXE" | grep -q 'PE32 executable (GUI) Intel 80386' || fail "not a 32-bit Windows GUI program: $(file -b "$EXE")"
grep -aq 'requireAdministrator' "$EXE" || fail "the manifest does not ask for administrator rights"
grep -aq 'Microsoft.Windows.Common-Controls' "$EXE" || fail "the manifest does not name common controls 6"
# The version resource holds its texts in UTF-16.
python3 - "$EXE" <<'PY' || fail "no version 1.5.0.1 in the version resource"
import sys
data = open(sys.argv[1], "rb").read()
sys.exit(0 if "FileVersion\0\0".encode("utf-16-le") in data and "1.5.0.1".encode("utf-16-le") in data else 1)
PY
# A release never carries the test build's stand-in payloads: each starts with the marker,
# which the program itself holds once to recognise them.
python3 - "$EXE" <<'PY' || fail "the release embeds stand-in payloads"
import sys
sys.exit(0 if open(sys.argv[1], "rb").read().count(b"STARSAIL STAND-IN PAYLOAD") <= 1 else 1)
PY

# Windows 2000 and XP must be able to load it and every program it carries: no import that
# only Vista and later export.
for program in "$EXE" "$(dirname "$EXE")"/../payload/*.[eE][xX][eE]; do
  [ -f "$program" ] || continue
  late=$(i686-w64-mingw32-objdump -p "$program" | grep -oE '\b(GetTickCount64|InitializeConditionVariable|SleepConditionVariable[A-Za-z]*|WakeAllConditionVariable|WakeConditionVariable|InitializeSRWLock|AcquireSRWLock[A-Za-z]*|ReleaseSRWLock[A-Za-z]*|InitOnceExecuteOnce|CancelSynchronousIo|CancelIoEx|GetFinalPathNameByHandle[AW]|CreateSymbolicLink[AW]|GetFileInformationByHandleEx|SetFileInformationByHandle|GetLocaleInfoEx|LCMapStringEx|CompareStringEx)\b' | sort -u | tr '\n' ' ')
  [ -z "$late" ] || fail "$(basename "$program") imports what Windows XP lacks: $late"
done
echo "PASS release: $(basename "$EXE") is a 32-bit PE with the manifest and version 1.5.0.1"
