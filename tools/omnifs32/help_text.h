// The help of omnifs32.exe, which is also the reference of its output format.
#pragma once

namespace starsail::tools {

// One string joined from adjacent literals, so each line must bring its own \r\n. Backslashes are
// doubled in the source: \\\\.\\PhysicalDrive0 is shown as \\.\PhysicalDrive0. The text describes
// behaviour that lives elsewhere and has to change along with it: the interface words come from
// busName, the full-width characters from anchorSafeText, the disk numbers from 1 and the fallback
// to volumes from mergeDiskFacts, and exit code 1 from printInfo. wmain prints this same text
// after a wrong command line too, so it has to make sense to someone who did not ask for help.
inline constexpr const wchar_t* omnifsHelp =
    L"omnifs32 - lists the disks and partitions of this computer (reads only, changes nothing)\r\n"
    L"\r\n"
    L"Usage:\r\n"
    L"  omnifs32 info    list every physical disk and its partitions\r\n"
    L"  omnifs32 /?      this help\r\n"
    L"\r\n"
    L"Output of \"info\": code page 936 text (Unicode in a console window), lines end in CR LF.\r\n"
    L"One line per disk, each followed by the lines of its partitions:\r\n"
    L"\r\n"
    L"  DISK: <n> <interface> (<size>) <style>\r\n"
    L"  <n>.<p>: (<size>) [<X>:\\] <kind> <file system> Active Volume l:[<label>] free <size>\r\n"
    L"\r\n"
    L"  <n>           disk number from 1 (\\\\.\\PhysicalDrive0 is disk 1)\r\n"
    L"  <interface>   IDE (ATA), SATA, SCSI, SAS, USB, NVME, RAID, ISCSI, 1394, SD, MMC, VIRTUAL,\r\n"
    L"                VHD, SPACES, ... or UNKNOWN when the disk does not say\r\n"
    L"  <style>       MBR, GPT or RAW (no partition table); left out when unknown\r\n"
    L"  <p>           Windows' partition number, from 1\r\n"
    L"  <size>        binary units with one decimal: 512B, 1.5KB, 100.0MB, 60.0GB, 2.0TB;\r\n"
    L"                the disk size is left out when unknown\r\n"
    L"  [<X>:\\]       only when the partition has a drive letter\r\n"
    L"  <kind>        Primary, Logical, GPT, or Unknown when only the volume is known\r\n"
    L"  <file system> NTFS, FAT32, ... or Unknown when Windows does not read the partition\r\n"
    L"  Active Volume only on the partition whose MBR boot flag is set\r\n"
    L"  l:[<label>]   the volume label, empty when there is none; the characters [ and ] and the\r\n"
    L"                first letter of the words \"active\" and \"disk:\" appear in full-width form\r\n"
    L"  free <size>   free space for the caller, only when the partition has a drive letter\r\n"
    L"\r\n"
    L"Example:\r\n"
    L"  DISK: 1 SATA (465.8GB) MBR\r\n"
    L"  1.1: (100.0MB) Primary NTFS Active Volume l:[System Reserved]\r\n"
    L"  1.2: (60.0GB) [C:\\] Primary NTFS l:[Windows] free 20.5GB\r\n"
    L"\r\n"
    L"Disks come from Windows' drive layout; when that is not available, from the disk's own\r\n"
    L"partition table, and otherwise from the volumes with drive letters. When no disk can be\r\n"
    L"read, \"info\" prints nothing and ends with exit code 1.\r\n";

}  // namespace starsail::tools
