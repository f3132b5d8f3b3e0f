// Path routines shared by the restore and the backup.
#include <gtest/gtest.h>

#include "handoff/paths.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {
namespace {

// Checks the text rules for paths that the restore and the backup rely on: cutting off the drive,
// comparing drives and completing folder names. Most of it is plain text work; ensureFolder also
// creates folders on the fake machine.
TEST(PathsTest, PathAfterDriveIsWhatFollowsTheLastColon) {
  EXPECT_EQ(pathAfterDrive("D:\\Bak\\C.GHO"), "\\Bak\\C.GHO");
  EXPECT_EQ(pathAfterDrive("D:\\WIN7.GHO"), "\\WIN7.GHO");
  // The cut is at the last colon, not the first: the one after "a" wins, so "\a:" is lost as well.
  EXPECT_EQ(pathAfterDrive("D:\\a:b\\x.gho"), "b\\x.gho");
  EXPECT_EQ(pathAfterDrive("\\StarSail_Bak_090507.GHO"), "\\StarSail_Bak_090507.GHO");
}

TEST(PathsTest, WindowsFolderEndsWithOneBackslash) {
  fake::resetMachine();
  EXPECT_EQ(windowsFolder(), "C:\\WINDOWS\\");
}

TEST(PathsTest, EnsureFolderAppendsTheBackslashAndCreatesEveryMissingFolder) {
  fake::resetMachine();
  std::string folder = "C:\\Bak\\2024\\Images";
  ensureFolder(folder);
  EXPECT_EQ(folder, "C:\\Bak\\2024\\Images\\");
  EXPECT_TRUE(std::filesystem::is_directory(fake::hostPath("C:\\Bak\\2024\\Images")));
  // A folder that already ends with a backslash must not get a second one.
  std::string again = folder;
  ensureFolder(again);
  EXPECT_EQ(again, folder);
}

TEST(PathsTest, DriveTextsAndDrivesOfPaths) {
  EXPECT_TRUE(isDriveText("C:"));
  EXPECT_TRUE(isDriveText("d:"));
  for (const char* notADrive : {"", ":", "C", "C:\\", "1:"}) EXPECT_FALSE(isDriveText(notADrive)) << notADrive;
  EXPECT_TRUE(isOnDrive("c:\\x.gho", "C:"));
  // The drive may come with or without its colon, in either letter case.
  EXPECT_TRUE(isOnDrive("D:\\x.gho", "d"));
  EXPECT_FALSE(isOnDrive("D:\\x.gho", "C:"));
  EXPECT_FALSE(isOnDrive("\\x.gho", "C:"));
}

}  // namespace
}  // namespace starsail
