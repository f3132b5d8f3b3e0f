# shellcheck shell=bash
# 10. The description of a 4 GiB WIM: the test image's two editions with 4 GiB of data in front
# of its description (a sparse file, so nothing is written), read through the WIM reader, which
# reads the header and the description only (best of ROUNDS runs).

bench_wim_description() {
  local images=$WORK/wims big=$WORK/big.wim line seconds
  heading "8. WIM description of a 4 GiB image"
  if ! "$ROOT/tests/support/make_test_wims.sh" "$images" >/dev/null 2>&1; then
    echo "  no test images (wimtools missing: ./x deps)"
    summary_row "WIM description, 4 GiB" "not measured" "< 1 s" "-"
    return
  fi
  # The description moves behind a 4 GiB hole; the header points at it there. The integrity
  # table, which would have to cover the hole, is dropped.
  python3 - "$images/two.wim" "$big" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], 'rb').read())
size = int.from_bytes(data[72:79], 'little')
offset = struct.unpack_from('<Q', data, 80)[0]
xml = bytes(data[offset:offset + size])
where = 4 << 30
struct.pack_into('<Q', data, 80, where)
data[124:148] = bytes(24)
with open(sys.argv[2], 'wb') as out:
    out.write(data)
    out.seek(where)
    out.write(xml)
PY
  line=$("$BUILD/bench/wim_description" "$big" "$ROUNDS") || { summary_row "WIM description, 4 GiB" "refused" "< 1 s" "no"; return; }
  seconds=${line%% *}
  echo "  $(size_text "$(stat -c %s "$big")") file, $(echo "$line" | cut -d' ' -f3) editions read in ${seconds}s"
  summary_row "WIM description, $(size_text "$(stat -c %s "$big")")" "${seconds}s" "< 1 s" \
    "$(awk -v s="$seconds" 'BEGIN { print (s < 1) ? "yes" : "no" }')"
  rm -f "$big"
}
