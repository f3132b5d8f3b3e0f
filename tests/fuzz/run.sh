#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while (FUZZ_SECONDS, default 60).
# Usage: tests/fuzz/run.sh [TARGET]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
OUT="$ROOT/build/fuzz"
SECONDS_EACH="${FUZZ_SECONDS:-60}"
mkdir -p "$OUT"
UTIL_SOURCES=$(ls "$ROOT"/util/*.cpp | grep -v -e 'codepage_posix' -e 'codepage\.cpp')
for source in "$ROOT"/tests/fuzz/*_fuzz.cpp; do
  name=$(basename "$source" .cpp)
  [ -z "${1:-}" ] || [ "$1" = "$name" ] || continue
  # A target names the sources it needs beyond util/ in a "// fuzz-sources:" line.
  EXTRA_SOURCES=$(sed -n 's|^// fuzz-sources: ||p' "$source" | tr ' ' '\n' | sed "/^$/d; s|^|$ROOT/|")
  clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -I"$ROOT" "$source" $UTIL_SOURCES $EXTRA_SOURCES \
    -o "$OUT/$name"
  # A target may name its longest input ("// fuzz-max-len:") and a command that makes seeds in a
  # folder at run time ("// fuzz-seed-command:"), for seeds that are not kept in the repository.
  MAX_LEN=$(sed -n 's|^// fuzz-max-len: ||p' "$source"); MAX_LEN=${MAX_LEN:-4096}
  SEED_COMMAND=$(sed -n 's|^// fuzz-seed-command: ||p' "$source")
  mkdir -p "$OUT/$name.corpus"
  cp -n "$ROOT/tests/fuzz/seeds/$name"/* "$OUT/$name.corpus/" 2>/dev/null || true
  if [ -n "$SEED_COMMAND" ]; then
    rm -rf "$OUT/$name.seeds"
    "$ROOT/$SEED_COMMAND" "$OUT/$name.seeds"
    find "$OUT/$name.seeds" -type f -size -"$MAX_LEN"c -exec cp {} "$OUT/$name.corpus/" \;
  fi
  "$OUT/$name" -max_total_time="$SECONDS_EACH" -timeout=5 -max_len="$MAX_LEN" "$OUT/$name.corpus" 2>"$OUT/$name.log" \
    && echo "fuzz $name: no crash in ${SECONDS_EACH}s" || { tail -40 "$OUT/$name.log"; echo "fuzz $name: FAILED"; exit 1; }
done
