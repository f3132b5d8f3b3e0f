# The layout Windows 7 to 10 Setup makes on an MBR disk: a small System Reserved partition (here
# S:) holds bootmgr and the boot configuration store, C: holds Windows only. Sourced after
# handoff_runner/scenario_lib.sh, right after the prefix is made (the drives are read when the
# prefix starts).
system_reserved_drive() {
  S="$OUT/drive-s-$SCENARIO"
  rm -rf "$S"; mkdir -p "$S/boot"
  printf 'BOOTMGR' >"$S/bootmgr"
  printf 'regf' >"$S/boot/BCD"
  ln -sfn "$S" "$WINEPREFIX/dosdevices/s:"
  rm -rf "$C/bootmgr" "$C/boot"
}

# expect_staged_on_system_reserved: the hand-off files on S:, none on C:, the entry in S:'s store,
# the record naming S:, and the active partition never moved.
expect_staged_on_system_reserved() {
  local f
  for f in smldr smdos.ima smldr.mbr; do expect_same "$f on S:" "$S/$f" "$STAND_INS/$f"; done
  [ -f "$S/dos.txt" ] || die "no dos.txt on S:"
  for f in smldr smdos.ima dos.txt; do [ ! -e "$C/$f" ] || die "$f was written to C:"; done
  recorded | grep -q '^bcdedit.exe /store S:\\boot\\BCD /export S:\\Boot\\BCD_$' ||
    die "the store of S: was not edited: $(recorded)"
  recorded | grep -q 'C:\\boot\\BCD' && die "the editor was pointed at C:: $(recorded)"
  recorded | grep -qi diskpart && die "diskpart ran: $(recorded)"
  tr -d '\r' <"$C/StarSail/handoff.state" | grep -qx 'bootPartition=S:' || die "the record names no S:"
  echo "ok: the hand-off is staged on the System Reserved partition S:"
}
