/*
 * Packs small archives and unpacks them into C:\StarSail on the fake machine, checking that
 * unpacking is all or nothing. The fixture writes the entries to one archive path, runs unzipInto
 * on it and lists whatever lies below the folder. Tests of a refused or failed archive therefore
 * expect that list to be empty, even when sound entries came before the bad one.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/files.h"
#include "platform/zip.h"
#include "tests/fakes/fake_machine.h"
#include "tests/support/zip_maker.h"

namespace starsail {
namespace {

class UnzipTest : public ::testing::Test {
 protected:
  void SetUp() override { fake::resetMachine(); }
  bool unzip(const std::vector<test::ZipEntry>& entries) {
    EXPECT_TRUE(test::writeZip(fake::hostPath(archive), entries));
    return unzipInto(archive, "C:\\StarSail\\");
  }
  // Everything below C:\StarSail, as relative host paths.
  std::vector<std::string> unpacked() {
    std::vector<std::string> found;
    const auto root = fake::hostPath("C:\\StarSail");
    // The directory iterator throws on a missing root, and a folder that was not created counts as
    // empty.
    if (!std::filesystem::exists(root)) return found;
    for (auto& e : std::filesystem::recursive_directory_iterator(root))
      found.push_back(std::filesystem::relative(e.path(), root).string());
    // Directory iteration has no fixed order.
    std::sort(found.begin(), found.end());
    return found;
  }
  const std::string archive = "C:\\download.zip";
  const std::string engine = std::string(2000, 'E');
};

TEST_F(UnzipTest, FilesAndFoldersLandBelowTheFolder) {
  // "download/" is an entry for a folder; download/sub has none and must be created for a.txt.
  ASSERT_TRUE(unzip({{"xldl.dll", engine}, {"download/", ""}, {"download/xldl.ini", "[x]"}, {"download/sub/a.txt", "a"}}));
  EXPECT_EQ(readWholeFile("C:\\StarSail\\xldl.dll"), engine);
  EXPECT_EQ(readWholeFile("C:\\StarSail\\download\\sub\\a.txt"), "a");
  EXPECT_EQ(unpacked(), (std::vector<std::string>{"download", "download/sub", "download/sub/a.txt", "download/xldl.ini",
                                                  "xldl.dll"}));
}

TEST_F(UnzipTest, ANameThatLeavesTheFolderRefusesTheWholeArchive) {
  // Climbing, rooted and drive-relative names, with either slash. The bad entry comes last, after
  // two good ones.
  for (const char* evil : {"../evil.dll", "download/../../evil.dll", "/evil.dll", "\\evil.dll", "C:\\evil.dll",
                           "C:evil.dll", "download\\..\\..\\evil.dll"}) {
    SCOPED_TRACE(evil);
    fake::resetMachine();
    EXPECT_FALSE(unzip({{"xldl.dll", engine}, {"download/xldl.ini", "[x]"}, {evil, "x"}}));
    EXPECT_EQ(unpacked(), std::vector<std::string>{});
    EXPECT_FALSE(pathExists("C:\\evil.dll"));
  }
}

TEST_F(UnzipTest, ADamagedEntryLeavesNoHalfWrittenEngine) {
  ASSERT_TRUE(test::writeZip(fake::hostPath(archive), {{"download/xldl.ini", "[x]"}, {"xldl.dll", engine}}));
  // Damage one stored byte of the engine: its CRC no longer matches.
  std::fstream file(fake::hostPath(archive), std::ios::in | std::ios::out | std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), {});
  // Works only while the zip maker stores entries uncompressed; the assertion below catches a
  // change.
  const auto at = bytes.find(engine);
  ASSERT_NE(at, std::string::npos);
  // Byte 1000 lies inside the 2000 bytes of the engine. A file stream also needs a seek between
  // reading and writing.
  file.seekp(std::streamoff(at + 1000));
  file.put('X');
  file.close();
  EXPECT_FALSE(unzipInto(archive, "C:\\StarSail\\"));
  EXPECT_EQ(unpacked(), std::vector<std::string>{});
}

TEST_F(UnzipTest, AFailedWriteTakesBackWhatWasWritten) {
  // The engine is first written under a name ending in ".unpacking", so the fault is set on that
  // name, in lower case.
  fake::machine().writeFaults["c:\\starsail\\xldl.dll.unpacking"] = fake::WriteFault::truncated;
  EXPECT_FALSE(unzip({{"download/xldl.ini", "[x]"}, {"xldl.dll", engine}}));
  EXPECT_EQ(unpacked(), std::vector<std::string>{});
}

TEST_F(UnzipTest, WhatIsNoArchiveUnpacksNothing) {
  // Begins with the signature of a zip entry, so checking the first bytes is not enough.
  ASSERT_TRUE(writeWholeFile(archive, "PK\x03\x04 but not really a zip file"));
  EXPECT_FALSE(unzipInto(archive, "C:\\StarSail\\"));
  EXPECT_FALSE(unzipInto("C:\\missing.zip", "C:\\StarSail\\"));
  EXPECT_EQ(unpacked(), std::vector<std::string>{});
}

}  // namespace
}  // namespace starsail
