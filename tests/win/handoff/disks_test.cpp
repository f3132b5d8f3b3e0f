// The Win32 disk routines and disk facts on the machine the tests run on.
#include <gtest/gtest.h>

#include <algorithm>

#include "envcheck/disk_facts.h"
#include "platform/disks.h"
#include "platform/system.h"
#include "tests/support/temp_folder.h"
#include "platform/shell_copy.h"
#include "platform/files.h"

namespace starsail::test {
namespace {

// A letter with no drive behind it.
char freeLetter() {
  const auto used = logicalDriveLetters();
  // Returns the first unused letter from Q to Y, or 0 if they are all taken, which the caller must
  // check.
  for (char letter = 'Q'; letter <= 'Y'; ++letter)
    if (std::find(used.begin(), used.end(), letter) == used.end()) return letter;
  return 0;
}

TEST(DisksTest, TheSystemDriveIsAFixedDriveOfTheStorageDriver) {
  const auto letters = logicalDriveLetters();
  EXPECT_NE(std::find(letters.begin(), letters.end(), 'C'), letters.end());
  EXPECT_EQ(driveTypeOfDrive("C"), 2);
  EXPECT_TRUE(freeSpaceBytes('C').has_value());
  const auto numbers = storageNumbersOfVolume('C');
  ASSERT_TRUE(numbers.has_value());
  // Each spelling is copied into a string the loop can change, because diskNumberOfDrive rewrites
  // its argument to the form "C:". The partition query below then works on the rewritten text.
  for (std::string drive : {"C", "C:", "C:\\"}) {
    SCOPED_TRACE(drive);
    // Disks are counted from 1 here and from 0 by the storage driver, so device 0 is disk 1.
    // Partition numbers are passed on unchanged.
    EXPECT_EQ(diskNumberOfDrive(drive), numbers->deviceNumber + 1);
    EXPECT_EQ(drive, "C:");
    EXPECT_EQ(partitionNumberOfDrive(drive), numbers->partitionNumber);
  }
}

TEST(DisksTest, ALetterWithoutADriveHasNoNumbersAndNoType) {
  const char letter = freeLetter();
  ASSERT_NE(letter, 0);
  std::string drive(1, letter);
  EXPECT_EQ(diskNumberOfDrive(drive), -1);
  // The text is brought to the letter-and-colon form even when the lookup fails.
  EXPECT_EQ(drive, std::string(1, letter) + ":");
  EXPECT_EQ(partitionNumberOfDrive(drive), -1);
  EXPECT_EQ(driveTypeOfDrive(std::string(1, letter)), 0);
  EXPECT_EQ(freeSpaceBytes(letter), std::nullopt);
}

TEST(DisksTest, ADiskThatDoesNotExistCannotBeRead) {
  EXPECT_EQ(readDiskBytes(63, 512, 512), std::nullopt);
  // -1 tells a disk that could not be read from a yes or no answer.
  EXPECT_EQ(isGptDisk(63), -1);
}

TEST(DisksTest, TheTestsRunOnATestMachine) {
  EXPECT_TRUE(runsOnTestMachine());
  EXPECT_GE(windowsVersion().major, 5);
  EXPECT_FALSE(isWow64Process());  // the test build is a 64-bit program
}

TEST(DisksTest, TheShellCopiesAFileWhole) {
  const starsail::testing::TempFolder scratch("starsail-handoff");
  const std::string image(300000, 'G');
  ASSERT_TRUE(writeWholeFile(scratch / "WIN7.GHO", image));
  // The target folder is made first, so the copy itself is the one thing under test.
  ASSERT_TRUE(createFolderPath(scratch / "store\\"));
  EXPECT_TRUE(shellCopyWithProgress(scratch / "WIN7.GHO", scratch / "store\\WIN7.GHO"));
  EXPECT_EQ(readWholeFile(scratch / "store\\WIN7.GHO"), image);
}

}  // namespace
}  // namespace starsail::test
