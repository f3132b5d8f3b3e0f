// The three hand-off files: written whole, and every one must read back as written.
#include "handoff/files/handoff_files.h"
#include "tests/fakes/fake_machine.h"
#include "tests/support/handoff_fixture.h"

namespace starsail::test {
namespace {

using HandOffFilesTest = HandOffTest;

const char* const batch = "@ECHO OFF\r\nGhost.exe -noide -clone,mode=pload,src=\"1:2:\\WIN7.GHO\":1,dst=1:1 -fro";

TEST_F(HandOffFilesTest, WritesLoaderImageAndBatchAndReplacesAnUnfinishedHandOff) {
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

}  // namespace
}  // namespace starsail::test
