// The disk interface and the active partition read from probe output of the shapes the probe
// prints, with CR LF or LF line ends.
#include <gtest/gtest.h>

#include "envcheck/probe_readers.h"

namespace starsail {
namespace {

// activePartition has three forms: "C:" for a partition with a letter, ":" for an active one
// without a letter, and an empty string when none is found. activeNumber is -1 in that last case.
struct ProbeCase {
  const char* what;
  const char* output;
  const char* diskInterface;
  const char* activePartition;
  int activeNumber;  // the active partition's number, also without a letter
};

// The interface is "IDE" only if the first disk's own line says so; every other row, even empty
// output, gives "SATA". The active partition is looked for on lines of disk 1 alone, so "2.1:"
// does not count, and neither does "1.10:", where a second digit follows in place of the colon.
// The partition lines are read even when no disk line precedes them.
const ProbeCase probeCases[] = {
    {"a Windows 7 machine with a letterless system partition",
     "DISK: 1 SATA (465.8GB) MBR\r\n"
     "1.1: (100.0MB) Primary NTFS Active Volume l:[System Reserved]\r\n"
     "1.2: (60.0GB) [C:\\] Primary NTFS l:[Windows] free 20.5GB\r\n"
     "1.3: (405.7GB) [D:\\] Primary NTFS l:[Data] free 300.1GB\r\n",
     "SATA", ":", 1},
    {"an XP machine on IDE",
     "DISK: 1 IDE (74.5GB) MBR\r\n"
     "1.1: (20.0GB) [C:\\] Primary NTFS Active Volume l:[] free 8.0GB\r\n"
     "1.5: (54.5GB) [D:\\] Logical FAT32 l:[软件] free 40.2GB\r\n",
     "IDE", "C:", 1},
    {"LF line ends", "DISK: 1 IDE (74.5GB) MBR\n1.1: (20.0GB) [C:\\] Primary NTFS Active Volume l:[] free 8.0GB\n", "IDE",
     "C:", 1},
    {"letter case of the disk line is ignored", "disk: 1 ide\r\n1.1: (1.0GB) [C:\\] Primary NTFS active volume l:[]\r\n",
     "IDE", "C:", 1},
    {"IDE on the line after the disk line", "DISK: 1 SATA (465.8GB) MBR\r\nIDE\r\n", "SATA", "", -1},
    {"IDE only on the second disk",
     "DISK: 1 SATA (465.8GB) MBR\r\n1.1: (465.8GB) [C:\\] Primary NTFS Active Volume l:[]\r\nDISK: 2 IDE (37.3GB) MBR\r\n",
     "SATA", "C:", 1},
    {"partition 10 of the first disk is active (a colon must follow one digit)",
     "DISK: 1 SATA (931.5GB) MBR\r\n1.1: (100.0MB) [C:\\] Primary NTFS l:[]\r\n"
     "1.10: (50.0GB) [K:\\] Logical NTFS Active Volume l:[]\r\n",
     "SATA", "", -1},
    {"only the second disk has an active partition",
     "DISK: 1 SATA (465.8GB) MBR\r\n1.1: (465.8GB) [C:\\] Primary NTFS l:[]\r\n"
     "DISK: 2 USB (14.9GB) MBR\r\n2.1: (14.9GB) [E:\\] Primary FAT32 Active Volume l:[U盘]\r\n",
     "SATA", "", -1},
    {"the first of two active lines", "1.2: (1.0GB) [E:\\] Primary NTFS Active Volume\r\n1.3: (1.0GB) [F:\\] Primary NTFS Active Volume\r\n",
     "SATA", "E:", 2},
    {"no output at all", "", "SATA", "", -1},
    {"output of another shape", "omnifs32: no disk could be read\r\n", "SATA", "", -1},
};

// The three readers each get the same raw text and do not depend on one another. The number is
// checked apart from the letter because the first row's partition has no letter: its drive text is
// just ":", and only the number 1 tells which partition is active.
TEST(ProbeReadersTest, InterfaceAndActivePartitionOfEachShape) {
  for (const ProbeCase& c : probeCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(probeDiskInterface(c.output), c.diskInterface);
    EXPECT_EQ(probeActivePartition(c.output), c.activePartition);
    EXPECT_EQ(probeActivePartitionNumber(c.output), c.activeNumber);
  }
}

}  // namespace
}  // namespace starsail
