// The Win32 file routines the hand-off relies on, on real files.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/files.h"
#include "platform/win32/handle.h"
#include "platform/win32/wide.h"
#include "tests/support/temp_folder.h"

namespace starsail::test {
namespace {

TEST(FileOpsTest, AWholeFileWriteCreatesOrTruncatesButMakesNoFolder) {
  const starsail::testing::TempFolder scratch("starsail-handoff");
  EXPECT_TRUE(writeWholeFile(scratch / "smldr", "a longer first version"));
  // The explicit length keeps the zero byte in the content. These 9 bytes replace 22, so the size
  // checked below shows that nothing of the longer version is left behind.
  EXPECT_TRUE(writeWholeFile(scratch / "smldr", std::string("\xEB\x3E\x00 short", 9)));
  EXPECT_EQ(readWholeFile(scratch / "smldr"), std::string("\xEB\x3E\x00 short", 9));
  EXPECT_EQ(fileSize(scratch / "smldr"), 9u);
  // The parent folder is missing: the write fails and, as the next line checks, does not create
  // it.
  EXPECT_FALSE(writeWholeFile(scratch / "missing\\smldr", "x"));
  EXPECT_FALSE(folderExists(scratch / "missing"));
}

TEST(FileOpsTest, AWholeFileWriteSharesTheFileWithNobody) {
  const starsail::testing::TempFolder scratch("starsail-handoff");
  ASSERT_TRUE(writeWholeFile(scratch / "dos.txt", "before"));
  {
    // The reader allows others to read and write, so the refusal below comes from the writer,
    // which asks to share with nobody and clashes with this open handle. The scope closes the
    // handle before the last write, which then succeeds.
    win32::UniqueHandle reader(CreateFileW(win32::wide(scratch / "dos.txt").c_str(), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(reader);
    EXPECT_FALSE(writeWholeFile(scratch / "dos.txt", "after"));
  }
  // The refused write left the content alone, so the file is not emptied before it has been opened
  // for writing.
  EXPECT_EQ(readWholeFile(scratch / "dos.txt"), "before");
  EXPECT_TRUE(writeWholeFile(scratch / "dos.txt", "after"));
}

TEST(FileOpsTest, ACopyReplacesAHiddenReadOnlySystemFile) {
  const starsail::testing::TempFolder scratch("starsail-handoff");
  ASSERT_TRUE(writeWholeFile(scratch / "boot.ini", "[boot loader]\r\n"));
  ASSERT_TRUE(writeWholeFile(scratch / "boot.bak", "old"));
  // A plain CopyFile is denied when the target is hidden or read-only, so the copy has to deal
  // with these attributes first.
  SetFileAttributesW(win32::wide(scratch / "boot.bak").c_str(),
                     FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY);
  EXPECT_TRUE(copyFileReplacing(scratch / "boot.ini", scratch / "boot.bak"));
  EXPECT_EQ(readWholeFile(scratch / "boot.bak"), "[boot loader]\r\n");
}

// What the DOS side leaves behind (smldr.mbr system and hidden) is replaced once its
// attributes are cleared; a missing file counts as clear.
TEST(FileOpsTest, ClearedAttributesLetAPlainWriteReplaceTheFile) {
  const starsail::testing::TempFolder scratch("starsail-handoff");
  ASSERT_TRUE(writeWholeFile(scratch / "smldr.mbr", "old"));
  // The archive attribute is set as well to show that the other three are cleared and this one
  // stays.
  SetFileAttributesW(win32::wide(scratch / "smldr.mbr").c_str(),
                     FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_TRUE(clearReplaceBlockingAttributes(scratch / "smldr.mbr"));
  EXPECT_EQ(GetFileAttributesW(win32::wide(scratch / "smldr.mbr").c_str()), DWORD(FILE_ATTRIBUTE_ARCHIVE));
  // Windows denies re-creating a hidden or system file unless the same attributes are given, so
  // this plain write depends on the clearing above.
  EXPECT_TRUE(writeWholeFile(scratch / "smldr.mbr", "new"));
  EXPECT_EQ(readWholeFile(scratch / "smldr.mbr"), "new");
  EXPECT_TRUE(clearReplaceBlockingAttributes(scratch / "missing.bin"));
}

TEST(FileOpsTest, FoldersAreMadeOnTheWayAndFilesRemoved) {
  const starsail::testing::TempFolder scratch("starsail-handoff");
  // One call makes both levels, and the trailing backslash is accepted.
  EXPECT_TRUE(createFolderPath(scratch / "Bak\\2024\\"));
  EXPECT_TRUE(folderExists(scratch / "Bak\\2024"));
  EXPECT_TRUE(pathExists(scratch / "Bak"));
  ASSERT_TRUE(writeWholeFile(scratch / "Bak\\x.gho", "x"));
  EXPECT_FALSE(folderExists(scratch / "Bak\\x.gho"));
  // A folder has no file size, so the result is empty and not 0.
  EXPECT_EQ(fileSize(scratch / "Bak"), std::nullopt);
  EXPECT_TRUE(removeFile(scratch / "Bak\\x.gho"));
  EXPECT_FALSE(pathExists(scratch / "Bak\\x.gho"));
  // Removal counts as done when the path does not exist, so cleanup can be repeated.
  EXPECT_TRUE(removeFile(scratch / "Bak\\x.gho"));  // already gone
}

TEST(FileOpsTest, SystemFoldersAndFileTitles) {
  EXPECT_TRUE(folderExists(windowsDirectory()));
  // The two folders differ in form: a name appended to the Windows folder needs a backslash first,
  // while the temporary folder already ends in one.
  EXPECT_NE(windowsDirectory().back(), '\\');
  EXPECT_TRUE(folderExists(tempFolder()));
  EXPECT_EQ(tempFolder().back(), '\\');
  EXPECT_TRUE(folderExists(nativeSystemFolder()));  // a 64-bit program sees its own System32
  const std::string title = fileTitleOf("C:\\Images\\WIN7.GHO");
  // Windows drops the extension from a file title when the user's Explorer settings hide known
  // extensions, so both forms pass.
  EXPECT_TRUE(title == "WIN7.GHO" || title == "WIN7") << title;
}

}  // namespace
}  // namespace starsail::test
