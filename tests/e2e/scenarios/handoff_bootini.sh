#!/usr/bin/env bash
# Windows XP x64 (5.2): a staged reinstall of C: from D:\WIN7.GHO writes smldr, smdos.ima and
# dos.txt to C:, adds the boot.ini entry around two attrib calls, records the hand-off and asks
# for the restart; once the DOS side has deleted the loader, the next start puts boot.ini back.
set -uo pipefail
SCENARIO=handoff_bootini
. "$(dirname "$0")/../lib.sh"
. "$(dirname "$0")/../handoff_runner/scenario_lib.sh"

handoff_prefix bootini winxp64
BOOT_INI='[boot loader]\r\ntimeout=30\r\ndefault=multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS\r\n[operating systems]\r\nmulti(0)disk(0)rdisk(0)partition(1)\\WINDOWS="Microsoft Windows XP Professional" /noexecute=optin /fastdetect\r\n'
printf 'NTLDR' >"$C/ntldr"
printf "$BOOT_INI" >"$C/boot.ini"

stage_confirmed_reinstall SATA

expect_same "smldr" "$C/smldr" "$STAND_INS/smldr"
expect_same "smdos.ima" "$C/smdos.ima" "$STAND_INS/smdos.ima"
expect_same "bootfont.bin" "$C/bootfont.bin" "$STAND_INS/bootfont.bin"
expect_bytes "dos.txt" "$C/dos.txt" \
  '@ECHO OFF\r\nGhost.exe -noide -clone,mode=pload,src="1:2:\\WIN7.GHO":1,dst=1:1 -fro -crcignore -ntc- -ntexact -sure -fx -nousb'
expect_bytes "boot.ini with the entry" "$C/boot.ini" \
  '[boot loader]\r\ntimeout=2\r\ndefault=c:\\smldr\r\n[operating systems]\r\nmulti(0)disk(0)rdisk(0)partition(1)\\WINDOWS="Microsoft Windows XP Professional" /noexecute=optin /fastdetect\r\nc:\\smldr="\xD0\xC7\xB7\xAB\xD2\xBB\xBC\xFC\xD6\xD8\xD7\xB0\xCF\xB5\xCD\xB3"\r\n'
expect_bytes "boot.bak" "$C/boot.bak" "$BOOT_INI"
expect_bytes "boot.ini.dna, which the DOS side puts back before Ghost" "$C/boot.ini.dna" "$BOOT_INI"
expect_eq "recorded commands" "$(recorded)" $'attrib -s -r -h C:\\boot.ini\nattrib +s +r +h C:\\boot.ini'
expect_bytes "hand-off record" "$C/StarSail/handoff.state" \
  'reason=reinstall\r\nbootPartition=C:\r\nbootDisk=0\r\nbootPartitionNumber=1\r\nbootMenu=boot.ini\r\nbcdEditor=\r\nrestart=requested\r\n'

# The DOS side has run: it deleted the loader (a DOS side that does not put boot.ini.dna back
# is taken here). The next start restores boot.ini and removes the copy.
rm -f "$C/smldr" "$C/smdos.ima" "$C/dos.txt"
forget_recorded
run_handoff cleanup
wait_runner_exit 60
expect_bytes "boot.ini put back" "$C/boot.ini" "$BOOT_INI"
expect_eq "recorded commands of the clean-up" "$(recorded)" $'attrib -s -r -h C:\\boot.ini\nattrib +s +r +h C:\\boot.ini'
[ ! -e "$C/boot.ini.dna" ] || die "boot.ini.dna is still there"
[ ! -e "$C/StarSail/handoff.state" ] || die "the hand-off record is still there"
echo "ok: the record is gone"
