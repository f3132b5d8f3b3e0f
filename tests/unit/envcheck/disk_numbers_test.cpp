// Disk and partition numbers of drive letters, the Ghost reference built from them, drive types.
#include <gtest/gtest.h>

#include "envcheck/disk_facts.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {
namespace {

class DiskNumbersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::resetMachine();
    fake::addDrive('D', {0, 2, 2, {}});
    fake::addDrive('E', {1, 3, 2, {}});
    fake::addDrive('N', {-1, -1, 3, {}});  // a network drive: the storage driver does not answer
  }
};

TEST_F(DiskNumbersTest, EveryFormOfADriveGivesItsNumbersAndLeavesLetterAndColon) {
  struct Case {
    const char* given;
    const char* rewritten;
    int disk, partition;
    const char* ref;
  } cases[] = {
      {"C", "C:", 1, 1, "1:1"},          // the first partition of the first disk
      {"C:", "C:", 1, 1, "1:1"},
      {"C:\\", "C:", 1, 1, "1:1"},
      {"D:\\Images\\WIN7.GHO", "D:", 1, 2, "1:2"},
      {"e", "e:", 2, 3, "2:3"},          // the letter is kept as given
      {"Q", "Q:", -1, -1, "-1:-1"},      // no drive behind the letter
      {"N:", "N:", -1, -1, "-1:-1"},     // no answer from the storage driver
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    std::string forDisk = c.given, forPartition = c.given, forRef = c.given;
    EXPECT_EQ(diskNumberOfDrive(forDisk), c.disk);
    EXPECT_EQ(partitionNumberOfDrive(forPartition), c.partition);
    EXPECT_EQ(ghostPartitionRef(forRef), c.ref);
    EXPECT_EQ(forDisk, c.rewritten);
    EXPECT_EQ(forPartition, c.rewritten);
    EXPECT_EQ(forRef, c.rewritten);
  }
}

TEST_F(DiskNumbersTest, DriveTypeIsTheDrivesCodeAndZeroWithoutADrive) {
  fake::addDrive('F', {0, 5, 1, {}});
  fake::addDrive('G', {2, 0, 4, {}});
  fake::addDrive('R', {3, 1, 5, {}});
  EXPECT_EQ(driveTypeOfDrive("C"), 2);
  EXPECT_EQ(driveTypeOfDrive("F"), 1);
  EXPECT_EQ(driveTypeOfDrive("N"), 3);
  EXPECT_EQ(driveTypeOfDrive("G"), 4);
  EXPECT_EQ(driveTypeOfDrive("R"), 5);
  EXPECT_EQ(driveTypeOfDrive("Q"), 0);
  EXPECT_EQ(driveTypeOfDrive(""), 0);
}

}  // namespace
}  // namespace starsail
