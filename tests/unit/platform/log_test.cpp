// StarSail.log on the fake machine: lines with their time, line breaks kept out of a line, and
// a bounded size by rolling over to one old file.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "platform/log.h"
#include "tests/fakes/fake_machine.h"

namespace starsail::test {
namespace {

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::resetMachine();
    std::filesystem::create_directories(fake::hostPath(programFolder()));
  }
};

TEST_F(LogTest, EachEventIsOneTimedLine) {
  fake::machine().clock = {2027, 1, 2, 3, 4, 5};
  logLine("run: bcdedit.exe /timeout 2");
  logLine("refused: first\r\nsecond");
  EXPECT_EQ(readWholeFile(logFilePath()).value_or(""),
            "2027-01-02 03:04:05 run: bcdedit.exe /timeout 2\r\n"
            "2027-01-02 03:04:05 refused: first  second\r\n");
}

TEST_F(LogTest, AFullLogRollsOverToOneOldFileAndStartsAgain) {
  const std::string line(1000, 'x');
  for (std::size_t written = 0; written <= logSizeBound + 3000; written += line.size() + 22) logLine(line);
  const auto current = fileSize(logFilePath());
  const auto old = fileSize(programFolder() + "\\StarSail.old.log");
  ASSERT_TRUE(current && old);
  EXPECT_LE(*old, logSizeBound);
  EXPECT_LE(*current, logSizeBound);
  EXPECT_GE(*old + *current, logSizeBound);  // nothing of the last megabyte lost
  // A second roll replaces the old file rather than keeping more of them.
  for (std::size_t written = 0; written <= logSizeBound; written += line.size() + 22) logLine(line);
  std::size_t files = 0;
  for (auto& entry : std::filesystem::directory_iterator(fake::hostPath(programFolder())))
    files += entry.path().filename().string().rfind("StarSail", 0) == 0;
  EXPECT_EQ(files, 2u);
}

}  // namespace
}  // namespace starsail::test
