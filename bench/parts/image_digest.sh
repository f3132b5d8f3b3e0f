# shellcheck shell=bash
# 5. The check of a downloaded image: SHA-256 of the same file by the program's hash and by
# sha256sum, the file in the page cache for both (best of ROUNDS runs each).

bench_image_digest() {
  local source=$WORK/digest.img ours=() theirs=() line digest="" reference seconds start
  head -c "$DIGEST_SIZE" /dev/urandom >"$source"
  heading "5. Image digest, $(size_text "$DIGEST_SIZE") file"
  reference=$(sha256sum "$source" | cut -d' ' -f1)  # also brings the file into the cache
  for ((round = 0; round < ROUNDS; round++)); do
    line=$("$BUILD/bench/sha256_file" "$source")
    digest=${line%% *}
    ours+=("${line##* }")
    start=$EPOCHREALTIME
    sha256sum "$source" >/dev/null
    theirs+=("$(seconds_since "$start")")
  done
  rm -f "$source"
  if [ "$digest" != "$reference" ]; then
    echo "  the program's digest $digest differs from sha256sum's $reference"
    summary_row "image digest, $(size_text "$DIGEST_SIZE")" "wrong digest" ">= 90 %" "no"
    return
  fi
  seconds=$(least "${ours[@]}")
  report_download starsail 1 "$seconds" "$DIGEST_SIZE" "(Sha256 of util)"
  report_download sha256sum 1 "$(least "${theirs[@]}")" "$DIGEST_SIZE"
  local share
  share=$(awk -v a="$seconds" -v b="$(least "${theirs[@]}")" 'BEGIN { printf "%.0f", 100 * b / a }')
  summary_row "image digest vs sha256sum, $(size_text "$DIGEST_SIZE")" "$(rate "$DIGEST_SIZE" "$seconds") ($share %)" \
    ">= 90 %" "$(meets "$share" '>=' 90)"
}
