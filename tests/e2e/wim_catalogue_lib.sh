# shellcheck shell=bash
# The catalogue and the machine of the WIM scenarios. The catalogue: a copy of the sample with
# its three Ghost images, and the WIM image of two editions (made with wimtools) as the last
# item, "Windows 11 64位（WIM）", published under the key win11-x64.

# serve_wim_catalogue [--digest]: starts the server on that catalogue; with --digest it also
# publishes the image's SHA-256.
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

# check_uefi_machine [INI_LINES]: starts the program against the server on a machine the test
# build is told starts through UEFI from a GPT disk (Secure Boot on, an ESP, BitLocker on C:, an
# x64 processor, and INI_LINES more of [testMachine]), opens the reinstall page and waits for
# the check to end.
check_uefi_machine() {
  STARSAIL_INI="$(local_server_ini "$SERVER_PORT")
[testMachine]
firmware=uefi
secureBoot=on
diskStyle=gpt
espBytes=104857600
bitLockerC=on
architecture=9
${1:-}"
  start_program
  drive wait-window "星帆一键重装系统" 90 >/dev/null || die "the main window did not appear"
  drive click 超级按钮EX_开始重装 >/dev/null || die "cannot open the reinstall page"
  wait_flag 超级按钮EX_环境检测_下一步 'enabled=1' 180 || die "the environment check did not finish"
}
