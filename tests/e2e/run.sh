#!/usr/bin/env bash
# The Windows side under Wine: the Win32 test programs, then the e2e scenarios.
# Usage: tests/e2e/run.sh BUILD_DIR [NAME-PATTERN] (the x86_64 build; the pattern picks tests by name)
set -uo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
BUILD="$(cd "${1:?build folder}" && pwd)"
. "$HERE/wine_env.sh"
ONLY="${2:-}"
OUT="$BUILD/e2e"
picked() { [ -z "$ONLY" ] || [[ "$1" == *$ONLY* ]]; }
mkdir -p "$OUT"
trap wine_stop EXIT
wine_display || exit 1
wine_fresh_prefix "$OUT/prefix"

failed=0
for t in "$BUILD"/tests/win_*.exe; do
  [ -e "$t" ] || continue
  name=$(basename "$t" .exe)
  picked "$name" || continue
  if ( cd "$BUILD/tests" && timeout 300 "$WINE" "$t" >"$OUT/$name.log" 2>&1 ); then
    echo "PASS $name ($(grep -E '^\[  PASSED  \]' "$OUT/$name.log" | tr -d '\r'))"
  else
    echo "FAIL $name"; tail -n 40 "$OUT/$name.log"; failed=1
  fi
done

for s in "$HERE"/scenarios/*.sh; do
  [ -e "$s" ] || continue
  name=$(basename "$s" .sh)
  picked "$name" || continue
  if timeout 900 bash "$s" "$BUILD" "$OUT" >"$OUT/$name.log" 2>&1; then
    echo "PASS e2e $name"
  else
    echo "FAIL e2e $name"; tail -n 40 "$OUT/$name.log"; failed=1
  fi
done
exit $failed
