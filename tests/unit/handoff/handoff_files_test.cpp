// The three hand-off files: written whole, and every one must read back as written.
#include "handoff/files/handoff_files.h"
#include "handoff/notice.h"
#include "tests/fakes/fake_machine.h"
#include "tests/support/handoff_fixture.h"

namespace starsail::test {
namespace {

using HandOffFilesTest = HandOffTest;

// Checks that writeHandOffFiles puts the loader, the DOS image and the batch text on the boot
// partition in that order and succeeds only if they read back as written. The failure cases set a
// write fault and then look at which files exist, which pins both the order and the rule that a
// failed run stops there and leaves what it wrote. removeHandOffFiles deletes the same three
// files.
const char* const batch = "@ECHO OFF\r\nGhost.exe -noide -clone,mode=pload,src=\"1:2:\\WIN7.GHO\":1,dst=1:1 -fro";

TEST_F(HandOffFilesTest, WritesLoaderImageAndBatchAndReplacesAnUnfinishedHandOff) {
  // The old content is the longer one, so writing over it without cutting the file would leave its
  // tail behind the new loader.
  writeFile("C:\\smldr", "an older loader that was longer than this one");
  writeFile("C:\\dos.txt", "old batch");
  EXPECT_TRUE(writeHandOffFiles("C:", batch));
  EXPECT_EQ(readFile("C:\\smldr"), loaderBytes);
  EXPECT_EQ(readFile("C:\\smdos.ima"), dosImageBytes);
  EXPECT_EQ(readFile("C:\\dos.txt"), batch);
}

TEST_F(HandOffFilesTest, AnyFileThatDoesNotReadBackStopsTheHandOff) {
  struct Case {
    const char* path;
    fake::WriteFault fault;
    // A refused write leaves no file, so the list ends before the failing one; a truncated write
    // leaves a partial file, so the failing one is listed too.
    std::vector<std::string> written;  // the files present afterwards
  } cases[] = {
      {"c:\\smldr", fake::WriteFault::refused, {}},
      {"c:\\smdos.ima", fake::WriteFault::refused, {"C:\\smldr"}},
      {"c:\\smdos.ima", fake::WriteFault::truncated, {"C:\\smldr", "C:\\smdos.ima"}},
      {"c:\\dos.txt", fake::WriteFault::truncated, {"C:\\smldr", "C:\\smdos.ima", "C:\\dos.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    fake::resetMachine();
    fake::machine().writeFaults[c.path] = c.fault;
    EXPECT_FALSE(writeHandOffFiles("C:", batch));
    std::vector<std::string> present;
    for (const char* file : {"C:\\smldr", "C:\\smdos.ima", "C:\\dos.txt"})
      if (exists(file)) present.push_back(file);
    EXPECT_EQ(present, c.written);
  }
}

// The read-back compares converted bytes, which hide a character lost in the conversion: such a
// batch text is refused before any file is written.
TEST_F(HandOffFilesTest, ABatchTextCodePage936CannotHoldWritesNothing) {
  const auto before = filesOnMachine();
  const StepResult result = writeHandOffFiles("C:", "@ECHO OFF\r\nGhost.exe -clone,mode=pload,src=\"1:2:\\한국.GHO\":1,dst=1:1");
  EXPECT_FALSE(result);
  EXPECT_EQ(result.notice, notice::imagePathNotForDos);
  EXPECT_EQ(filesOnMachine(), before);
  // The same command with Chinese characters goes through: the refusal depends on whether code
  // page 936 has the character, not on the text being plain ASCII.
  EXPECT_TRUE(writeHandOffFiles("C:", "@ECHO OFF\r\nGhost.exe -clone,mode=pload,src=\"1:2:\\系统.GHO\":1,dst=1:1"));
}

TEST_F(HandOffFilesTest, RemovingTheFilesIgnoresTheirAttributesAndKeepsTheRest) {
  ASSERT_TRUE(writeHandOffFiles("C:", batch));
  // This file belongs to the boot entry, not to the three hand-off files, so the removal must
  // leave it.
  writeFile("C:\\smldr.mbr", "boot sector");
  fake::machine().fileAttributes["c:\\smldr"] = fake::FileAttribute::hidden | fake::FileAttribute::system;
  fake::machine().fileAttributes["c:\\dos.txt"] = fake::FileAttribute::readOnly;
  removeHandOffFiles("C:");
  for (const char* file : {"C:\\smldr", "C:\\smdos.ima", "C:\\dos.txt"}) EXPECT_FALSE(exists(file)) << file;
  EXPECT_TRUE(exists("C:\\smldr.mbr"));
  EXPECT_TRUE(writeHandOffFiles("C:", batch));
}

}  // namespace
}  // namespace starsail::test
