# shellcheck shell=bash
# 5b. The wait after the last byte until the image's digest is known, for a file of
# DIGEST_WAIT_SIZE on loopback. Before: the engine finished, then the page read the whole file
# again to hash it (timed here as sha256_file on the finished file, in the page cache as the
# page found it). After: the engine hashes the file while it downloads and has the digest when
# it reports the task complete (timed from the first look that finds every byte on disk).
# Loopback outruns the hash: the wait after is at its largest here; over a real line the hash
# keeps up with the download.

bench_digest_wait() {
  local source=$WORK/root/digest_wait.img url=$STARSAIL_URL/digest_wait.img n=$CONNECTIONS _
  local reference line after digest afters=() befores=() took tooks=()
  head -c "$DIGEST_WAIT_SIZE" /dev/urandom >"$source"
  reference=$(sha256sum "$source" | cut -d' ' -f1)
  heading "5b. Wait after the last byte for the digest, $(size_text "$DIGEST_WAIT_SIZE"), best of $ROUNDS"
  for _ in $(seq "$ROUNDS"); do
    engine_command "$url" "$n"
    took=$(fresh_fetch "$source" "${ENGINE_CMD[@]}")
    line=$(cat "$WORK/client.log")
    after=$(sed -n 's/.*after_last_byte=\([-0-9.]*\).*/\1/p' <<<"$line")
    digest=$(sed -n 's/.*sha256=\([-0-9a-f]*\).*/\1/p' <<<"$line")
    if [ "$digest" != "$reference" ]; then
      echo "  the engine's digest '$digest' differs from sha256sum's $reference"
      summary_row "wait after the last byte, $(size_text "$DIGEST_WAIT_SIZE")" "wrong digest" "< 1 s" "no"
      rm -f "$source"
      return
    fi
    afters+=("$after")
    tooks+=("$took")
    line=$("$BUILD/bench/sha256_file" "$OUT/digest_wait.img")
    befores+=("${line##* }")
  done
  rm -f "$source"
  local before after_best
  before=$(least "${befores[@]}") after_best=$(least "${afters[@]}")
  report_download engine "$n" "$(least "${tooks[@]}")" "$DIGEST_WAIT_SIZE" "download with the digest; runs: ${tooks[*]}"
  printf '  before: %8.3f s  the whole file hashed after the end (runs: %s)\n' "$before" "${befores[*]}"
  printf '  after:  %8.3f s  the engine'"'"'s digest, from the last byte to the task'"'"'s end (runs: %s)\n' \
    "$after_best" "${afters[*]}"
  summary_row "wait after the last byte, $(size_text "$DIGEST_WAIT_SIZE")" "$after_best s (before $before s)" "< 1 s" \
    "$(meets "$after_best" '<' 1)"
}
