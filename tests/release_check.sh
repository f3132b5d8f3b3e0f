#!/usr/bin/env bash
# Checks the release build's StarSail.exe: a 32-bit PE with the manifest, version 1.5.0.1 and the
# icon among its resources, every payload the program writes out embedded, and no stand-in.
# Usage: tests/release_check.sh [--release] EXE [PAYLOAD_DIR]: with the folder the release was
# made from, each of the deployer's files there must be embedded byte for byte. A release
# (--release, ./x release) also carries the x64 agent built beside it; a 32-bit build alone
# carries its own x86 one.
set -uo pipefail
RELEASE=0
if [ "${1:-}" = --release ]; then RELEASE=1; shift; fi
EXE="${1:?path to the release StarSail.exe}"
PAYLOAD_DIR="${2:-}"
RESOURCES="$(dirname "$0")/release/pe_resources.py"
fail() { echo "FAIL release: $*"; exit 1; }
[ -f "$EXE" ] || fail "no $EXE"
file "$EXE" | grep -q 'PE32 executable (GUI) Intel 80386' || fail "not a 32-bit Windows GUI program: $(file -b "$EXE")"
listing=$(python3 "$RESOURCES" "$EXE") || fail "its resources cannot be read"
resource() { python3 "$RESOURCES" "$EXE" "$1" "$2"; }
# TYPE NAME [SHA256]: whether the listing has that resource (with those bytes).
has_resource() { awk -v t="$1" -v n="$2" -v s="${3:-}" '$1 == t && $2 == n && (s == "" || $5 == s) { f = 1 } END { exit !f }' <<<"$listing"; }

manifest=$(resource 24 1) || fail "no manifest resource"
grep -q 'requireAdministrator' <<<"$manifest" || fail "the manifest does not ask for administrator rights"
grep -q 'Microsoft.Windows.Common-Controls' <<<"$manifest" || fail "the manifest does not name common controls 6"
# The version resource holds its texts in UTF-16.
resource 16 1 | python3 -c '
import sys
data = sys.stdin.buffer.read()
sys.exit(0 if "FileVersion\0\0".encode("utf-16-le") in data and "1.5.0.1".encode("utf-16-le") in data else 1)
' || fail "no version 1.5.0.1 in the version resource"
has_resource 14 1 || fail "no icon"

# What the program writes out or shows, named by file name in capitals.
for name in DOWNLOAD.ZIP OMNIFS32.EXE SHOWDRIVE.EXE PECMD.EXE QUESTION.PNG OK.PNG FAIL.PNG BUSY.GIF STARSAIL.ICO; do
  has_resource 10 "$name" || fail "no payload $name"
done
if [ -n "$PAYLOAD_DIR" ]; then
  for file in "$PAYLOAD_DIR"/{ghost32.exe,smldr,smdos.ima,bootfont.bin,bcdedit.exe,smldr.mbr}; do
    [ -f "$file" ] || continue
    name=$(basename "$file" | tr '[:lower:]' '[:upper:]')
    sum=$(sha256sum <"$file" | cut -d' ' -f1)
    has_resource 10 "$name" "$sum" || fail "$(basename "$file") is not embedded as it is in $PAYLOAD_DIR"
  done
fi
# The modern route's agent for the recovery environments, once the tree has it: x86 always, x64
# in a release.
if [ -f "$(dirname "$0")/../agent/CMakeLists.txt" ]; then
  agents=(X86:'PE32 executable')
  [ "$RELEASE" = 1 ] && agents+=(X64:'PE32+ executable')
  for arch in "${agents[@]}"; do
    name="STARSAILAGENT-${arch%%:*}.EXE"
    has_resource 10 "$name" || fail "no agent $name"
    resource 10 "$name" | file - | grep -q "${arch#*:}" || fail "$name is not a ${arch#*:}"
  done
fi
# A release never carries the test build's stand-in payloads: each starts with the marker.
marker=$(printf 'STARSAIL STAND-IN PAYLOAD' | od -An -tx1 | tr -d ' \n')
stand_ins=$(awk -v marker="$marker" '$1 == 10 && index($6, marker) == 1 { print $2 }' <<<"$listing" | tr '\n' ' ')
[ -z "$stand_ins" ] || fail "the release embeds stand-ins: $stand_ins"

# Only a test build can be told what machine it runs on ([testMachine] of StarSail.ini).
python3 -c 'import sys; sys.exit(1 if "testMachine".encode("utf-16-le") in open(sys.argv[1], "rb").read() else 0)' "$EXE" ||
  fail "the release reads a described test machine ([testMachine])"

# Windows 2000 and XP must be able to load it and every program it carries: no import that
# only Vista and later export.
for program in "$EXE" "$(dirname "$EXE")"/../payload/*.[eE][xX][eE]; do
  [ -f "$program" ] || continue
  late=$(i686-w64-mingw32-objdump -p "$program" | grep -oE '\b(GetTickCount64|InitializeConditionVariable|SleepConditionVariable[A-Za-z]*|WakeAllConditionVariable|WakeConditionVariable|InitializeSRWLock|AcquireSRWLock[A-Za-z]*|ReleaseSRWLock[A-Za-z]*|InitOnceExecuteOnce|CancelSynchronousIo|CancelIoEx|GetFinalPathNameByHandle[AW]|CreateSymbolicLink[AW]|GetFileInformationByHandleEx|SetFileInformationByHandle|GetLocaleInfoEx|LCMapStringEx|CompareStringEx)\b' | sort -u | tr '\n' ' ')
  [ -z "$late" ] || fail "$(basename "$program") imports what Windows XP lacks: $late"
done
echo "PASS release: $(basename "$EXE") is a 32-bit PE with the manifest, version 1.5.0.1, the icon and its payloads${PAYLOAD_DIR:+ (those of $PAYLOAD_DIR byte for byte)}"
