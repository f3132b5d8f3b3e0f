// The Ghost command lines, byte for byte as the DOS side and Ghost receive them.
#include <gtest/gtest.h>

#include "handoff/files/batch_text.h"
#include "util/codepage.h"

namespace starsail {
namespace {

// Pins the builders of the Ghost command lines to exact text. restoreBatchText loads an image file
// onto a partition (mode=pload) and backupBatchText dumps a partition into a file (mode=pdump);
// their batches are compared after toCodePage936, so as bytes. The disk interface text decides
// whether -noide is written. The live restore is a single ghost32.exe command that takes a full
// Windows path instead of a disk:partition pair and a path.
TEST(BatchTextTest, RestoreOfD_WIN7OntoCOnSataIsTheDocumentedDosTxt) {
  EXPECT_EQ(toCodePage936(restoreBatchText("1:2", "\\WIN7.GHO", "1:1", "SATA")),
            "@ECHO OFF\r\n"
            "Ghost.exe -noide -clone,mode=pload,src=\"1:2:\\WIN7.GHO\":1,dst=1:1 -fro -crcignore -ntc- -ntexact -sure -fx -nousb");
}

TEST(BatchTextTest, BackupOfCIntoD_Bak_OnIdeIsTheDocumentedDosTxt) {
  EXPECT_EQ(toCodePage936(backupBatchText("1:1", "1:2", "\\Bak\\C.GHO", "9", "IDE")),
            "@ECHO OFF\r\n"
            "Ghost.exe -clone,mode=pdump,src=1:1,dst=\"1:2:\\Bak\\C.GHO\" -z9 -fro -crcignore -ntc- -ntexact -sure -fx -nousb");
}

TEST(BatchTextTest, OnlyTheExactTextIdeLeavesOutNoide) {
  // The comparison is exact: lower case, a trailing blank and an empty text each count as not IDE,
  // so -noide stays in.
  for (const char* diskInterface : {"SATA", "", "ide", "IDE ", "SCSI"}) {
    SCOPED_TRACE(diskInterface);
    EXPECT_TRUE(restoreBatchText("1:2", "\\X.GHO", "1:1", diskInterface).starts_with("@ECHO OFF\r\nGhost.exe -noide -clone"));
    EXPECT_TRUE(backupBatchText("1:1", "1:2", "\\X.GHO", "1", diskInterface).starts_with("@ECHO OFF\r\nGhost.exe -noide -clone"));
  }
  EXPECT_TRUE(restoreBatchText("1:2", "\\X.GHO", "1:1", "IDE").starts_with("@ECHO OFF\r\nGhost.exe -clone"));
  EXPECT_TRUE(backupBatchText("1:1", "1:2", "\\X.GHO", "9", "IDE").starts_with("@ECHO OFF\r\nGhost.exe -clone"));
}

TEST(BatchTextTest, ChinesePathIsWrittenInCodePage936AndNothingFollowsTheLastSwitch) {
  const std::string bytes = toCodePage936(backupBatchText("1:1", "2:1", "\\备份\\C.GHO", "1", "SATA"));
  // Each of the two Chinese characters becomes two bytes, B1 B8 and B7 DD, between plain one-byte
  // backslashes.
  EXPECT_NE(bytes.find("dst=\"2:1:\\\xB1\xB8\xB7\xDD\\C.GHO\" -z1 "), std::string::npos);
  EXPECT_TRUE(bytes.ends_with("-nousb"));
}

TEST(BatchTextTest, LiveRestoreCommandHasTheFullPathAndTwoBlanksBeforeBatch) {
  EXPECT_EQ(liveRestoreCommand("E:\\Images\\WIN7.GHO", "1:2"),
            "ghost32.exe -clone,mode=pload,src=\"E:\\Images\\WIN7.GHO\":1,dst=1:2 -fro -crcignore -ntc- -ntexact -sure -fx  "
            "-batch -fmount");
}

}  // namespace
}  // namespace starsail
