// The Win32 folder routines the recovery environment's agent moves and removes systems with.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/files.h"
#include "platform/win32/wide.h"
#include "tests/support/temp_folder.h"

namespace starsail::test {
namespace {

TEST(FolderTreeTest, AFolderMovesWholeButNeverOntoAnExistingName) {
  const starsail::testing::TempFolder scratch("starsail-agent");
  scratch.write("Users/me/doc.txt", "my document");
  scratch.write("Windows.old/Users/earlier.txt", "taken");
  // The two folders share no file name, yet the move must fail instead of merging them, and both
  // files must stay where they were.
  EXPECT_FALSE(moveFolder(scratch / "Users", scratch / "Windows.old\\Users"));
  EXPECT_EQ(readWholeFile(scratch / "Users\\me\\doc.txt"), "my document");
  EXPECT_EQ(readWholeFile(scratch / "Windows.old\\Users\\earlier.txt"), "taken");
  // The parent Windows.old already exists; only the last name has to be free.
  ASSERT_TRUE(moveFolder(scratch / "Users", scratch / "Windows.old\\Users.000"));
  EXPECT_FALSE(pathExists(scratch / "Users"));
  EXPECT_EQ(readWholeFile(scratch / "Windows.old\\Users.000\\me\\doc.txt"), "my document");
}

TEST(FolderTreeTest, ATreeGoesWithItsReadOnlyFilesAndAMissingOneIsGoneAlready) {
  const starsail::testing::TempFolder scratch("starsail-agent");
  scratch.write("Windows/System32/drivers/etc/hosts", "127.0.0.1 localhost");
  scratch.write("Windows/System32/kernel.bin", "kernel");
  scratch.write("Keep/me.txt", "kept");
  const std::wstring readOnly = win32::wide(scratch / "Windows\\System32\\kernel.bin");
  // Windows refuses to delete a file while it is read-only, so the removal has to deal with the
  // attribute or it would stop at this file.
  ASSERT_TRUE(SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM));
  EXPECT_TRUE(removeFolderTree(scratch / "Windows"));
  EXPECT_FALSE(pathExists(scratch / "Windows"));
  EXPECT_EQ(readWholeFile(scratch / "Keep\\me.txt"), "kept");
  // The tree is gone by now, and removing it again still counts as success, so a caller may repeat
  // the step.
  EXPECT_TRUE(removeFolderTree(scratch / "Windows"));
}

}  // namespace
}  // namespace starsail::test
