# shellcheck shell=bash
# The catalogue of the WIM scenarios: a copy of the sample with its three Ghost images, and the
# WIM image of two editions (made with wimtools) as the last item, "Windows 11 64位（WIM）",
# published under the key win11-x64. Starts the server on it.

# serve_wim_catalogue [--digest]: with --digest the server also publishes the image's SHA-256.
serve_wim_catalogue() {
  "$HERE/../support/make_test_wims.sh" "$OUT/wims-$SCENARIO" || die "cannot make the test images (wimtools: ./x deps)"
  ROOT_COPY=$(sample_root_copy)
  rm "$ROOT_COPY/images"; cp -r "$SAMPLE_ROOT/images" "$ROOT_COPY/images"  # the server serves no link
  mkdir -p "$ROOT_COPY/modern"
  cp "$OUT/wims-$SCENARIO/two.wim" "$ROOT_COPY/modern/Win11_x64.wim"
  [ "${1:-}" = --digest ] && ( cd "$ROOT_COPY/modern" && sha256sum Win11_x64.wim >Win11_x64.wim.sha256 )
  local keys="$OUT/keys-$SCENARIO.txt" list="$ROOT_COPY/Daruze/starsail/systemlist.txt"
  { cat "$HERE/../../server/sample/keys.txt"; printf 'win11-x64\tmodern/Win11_x64.wim\n'; } >"$keys"
  iconv -f cp936 -t utf-8 "$list" | python3 -c '
import sys
records = sys.stdin.read().split("||")
fields = records[-1].split("|")
fields[1:5] = ["Windows 11 64位（WIM）", "专业版和家庭版，保留用户的旧系统。", "大小：WIM 测试镜像", "推荐指数："]
fields[7] = "win11-x64"
records.append("|".join(fields))
sys.stdout.write("||".join(records))' | iconv -f utf-8 -t cp936 >"$list.new" && mv "$list.new" "$list"
  start_server "$ROOT_COPY" --keys "$keys"
}
