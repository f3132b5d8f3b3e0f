# shellcheck shell=bash
# The three downloaders. Each fetch_* downloads URL into an emptied $OUT, prints the seconds it
# took by the wall clock, and fails unless the file it wrote equals SOURCE byte for byte.
# The clock stops when the file's data is on the disk: the engine makes it durable before it
# gives the file its name, so the others' fdatasync counts too. What the downloader printed
# stays in $WORK/client.log.

# Runs a download into $OUT as it is. Usage: timed_fetch SOURCE COMMAND...
timed_fetch() {
  local source=$1 file=$OUT/${1##*/} started took
  shift
  sync  # the previous run's writes are not this one's cost
  started=$EPOCHREALTIME
  if ! timeout "$FETCH_TIMEOUT" "$@" >"$WORK/client.log" 2>&1; then
    echo "bench: failed: $*" >&2
    cat "$WORK/client.log" >&2
    return 1
  fi
  sync --data "$file"
  took=$(seconds_since "$started")
  if ! cmp -s "$source" "$file"; then
    echo "bench: the file of '$*' differs from the source" >&2
    return 1
  fi
  echo "$took"
}

fresh_fetch() {
  rm -rf "$OUT" && mkdir -p "$OUT"
  timed_fetch "$@"
}

# The engine through its seven functions (engine_fetch) saving URL into $OUT; sets ENGINE_CMD.
engine_command() {  # URL CONNECTIONS
  ENGINE_CMD=("$BUILD/bench/engine_fetch" --library "$BUILD/engine/libxldl.so" --url "$1" --folder "$OUT"
              --name "$(basename "$1")" --connections "$2")
}

fetch_engine() {  # URL CONNECTIONS SOURCE
  engine_command "$1" "$2"
  fresh_fetch "$3" "${ENGINE_CMD[@]}"
}

fetch_aria2c() {  # URL CONNECTIONS SOURCE
  fresh_fetch "$3" aria2c -q -x "$2" -s "$2" -k 1M --file-allocation=falloc --allow-overwrite=true \
    --auto-file-renaming=false -d "$OUT" -o "$(basename "$1")" "$1"
}

fetch_curl() {  # URL SOURCE
  fresh_fetch "$2" curl -sSf -o "$OUT/$(basename "$1")" "$1"
}
