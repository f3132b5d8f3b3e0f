#!/usr/bin/env bash
# ./x release against a folder of dummy payloads named as the deployer's files (plain bytes, not
# the test build's stand-ins): refused, naming the file, when a required one is missing, empty or
# a stand-in; otherwise made, with every payload embedded byte for byte (tests/release_check.sh)
# and its digest beside it. Builds in build/release-test.
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
export STARSAIL_RELEASE_BUILD=$ROOT/build/release-test
EXE=$STARSAIL_RELEASE_BUILD/bin/StarSail.exe
WORK=$(mktemp -d "${TMPDIR:-/tmp}/starsail-release.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
failed=0
fail() { echo "FAIL release: $*"; failed=1; }

# Random bytes of the real files' sizes; the programs start with "MZ", the DOS image is gzip.
make_payloads() {  # FOLDER
  mkdir -p "$1"
  { printf 'MZ'; head -c 300000 /dev/urandom; } >"$1/ghost32.exe"
  { printf 'MZ'; head -c 295422 /dev/urandom; } >"$1/bcdedit.exe"
  head -c 271720 /dev/urandom >"$1/smldr"
  head -c 8192 /dev/urandom >"$1/smldr.mbr"
  head -c 322730 /dev/urandom >"$1/bootfont.bin"
  head -c 1048576 /dev/urandom | gzip >"$1/smdos.ima"
}

# Each case changes a fresh folder of payloads (and may add options); ./x release must refuse
# with the exit code and a message naming the fault, and leave no program behind.
refusals=(
  "smldr missing|rm {}/smldr|1|missing: .*/smldr, the GRUB4DOS boot loader|"
  "smdos.ima a stand-in|printf 'STARSAIL STAND-IN PAYLOAD\nsmdos.ima' >{}/smdos.ima|1|a test stand-in, not the real file: .*/smdos.ima|"
  "ghost32.exe empty|: >{}/ghost32.exe|1|empty: .*/ghost32.exe|"
  "the test build's stand-ins|:|1|without test stand-ins|-DSTARSAIL_TEST_BUILD=ON"
  "no such folder|rm -r {}|2|not a folder|"
)
for case in "${refusals[@]}"; do
  IFS='|' read -r title change code message options <<<"$case"
  folder=$WORK/${title//[ \']/-}
  make_payloads "$folder"
  eval "${change//\{\}/\"$folder\"}"
  # shellcheck disable=SC2086
  "$ROOT/x" release "$folder" $options >"$WORK/out" 2>&1
  rc=$?
  if [ "$rc" != "$code" ]; then fail "$title: exit code $rc, not $code"; cat "$WORK/out"; continue; fi
  grep -q -- "$message" "$WORK/out" || { fail "$title: no message \"$message\""; cat "$WORK/out"; }
  [ ! -e "$EXE" ] || fail "$title: a StarSail.exe was left in $STARSAIL_RELEASE_BUILD/bin"
  echo "PASS release refused: $title"
done

# No folder at all: refused, naming the way to a release without the DOS route.
STARSAIL_PAYLOAD_DIR= "$ROOT/x" release >"$WORK/out" 2>&1
rc=$?
if [ "$rc" = 2 ] && grep -q -- '--without-dos' "$WORK/out" && [ ! -e "$EXE" ]; then
  echo "PASS release refused: no folder named"
else
  fail "no folder named: exit code $rc"; cat "$WORK/out"
fi

# A folder without bcdedit.exe makes a release (NT 6 systems have their own) and says so.
folder=$WORK/payloads
make_payloads "$folder"
rm "$folder/bcdedit.exe"
if "$ROOT/x" release "$folder" >"$WORK/out" 2>&1; then
  grep -q 'PASS release' "$WORK/out" || fail "the release was not checked"
  grep -q 'has no bcdedit.exe (the BCD editor)' "$WORK/out" || fail "no word that bcdedit.exe is missing"
  ( cd "$(dirname "$EXE")" && sha256sum --quiet -c StarSail.exe.sha256 ) || fail "StarSail.exe.sha256 does not match"
  [ "$(cut -d' ' -f3 "$EXE.sha256")" = StarSail.exe ] || fail "StarSail.exe.sha256 names another file"
  echo "PASS release made: $(grep '^PASS release' "$WORK/out")"
else
  fail "no release from a complete folder"
  tail -n 40 "$WORK/out"
fi
# Without the deployer's payloads, only with --without-dos: a release whose modern route works
# and whose DOS route refuses (it carries no loader or DOS image), said at configure time.
if STARSAIL_PAYLOAD_DIR= "$ROOT/x" release --without-dos >"$WORK/out" 2>&1; then
  grep -q 'PASS release' "$WORK/out" || fail "the release without the DOS route was not checked"
  grep -q "A release without the deployer's payloads" "$WORK/out" || fail "no word that the DOS route refuses"
  listing=$(python3 "$ROOT/tests/release/pe_resources.py" "$EXE")
  for name in SMLDR SMDOS.IMA GHOST32.EXE; do
    ! awk -v n="$name" '$1 == 10 && $2 == n { f = 1 } END { exit !f }' <<<"$listing" || fail "the release without the DOS route carries $name"
  done
  echo "PASS release made without the DOS route"
else
  fail "no release without the DOS route"
  tail -n 40 "$WORK/out"
fi
exit $failed
