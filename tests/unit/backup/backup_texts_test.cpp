// The texts of the backup page: the hanzi rule, the time table, the default path, the folder of
// a path, and the size and free-space formats.
#include <gtest/gtest.h>

#include <optional>

#include "backup/backup_paths.h"
#include "backup/hanzi.h"
#include "backup/partition_rows.h"
#include "backup/time_text.h"

namespace starsail {
namespace {

// A GBK character counts as hanzi by the range of its lead and trail bytes, which leaves out
// full-width forms. countHanzi takes ordinary text, isHanzi the two raw bytes.
TEST(Hanzi, CountsOnlyTheThreeGbkRanges) {
  struct Case {
    const char* text;
    int count;
  } cases[] = {
      {"D:\\Bak\\x.GHO", 0},
      {"D:\\备份\\x.GHO", 2},
      {"D:\\（Bak）\\x.GHO", 0},       // full-width brackets are punctuation, not hanzi
      {"D:\\Ｂａｋ\\x.GHO", 0},        // full-width Latin letters likewise
      {"東觸", 2},                     // both end in 0x7C, the "|" byte: the first and second ranges
      {"a\r\n中", 1},                  // counted line by line
      {"", 0},
  };
  for (const Case& c : cases) {
    const HanziCount found = countHanzi(c.text);
    EXPECT_EQ(found.count, c.count) << c.text;
    EXPECT_EQ(found.found, c.count > 0) << c.text;
  }
  // These lines probe the corners of the ranges: 0xAA takes trail bytes up to 0xA0, so 0xAA 0xA1
  // below is already outside.
  EXPECT_TRUE(isHanzi("\x81\x40"));
  EXPECT_TRUE(isHanzi("\xAA\xA0"));
  EXPECT_TRUE(isHanzi("\xB0\xA1"));
  EXPECT_FALSE(isHanzi("\xA3\xA8"));  // （
  EXPECT_FALSE(isHanzi("\xAA\xA1"));
  EXPECT_FALSE(isHanzi("\xB0\xA1\x41"));
}

TEST(TimeText, EveryPartAndFormat) {
  const LocalTime t{2026, 3, 4, 9, 5, 7};
  const char* table[6][4] = {
      {"2026年3月4日9时5分7秒", "2026-03-04 09:05:07", "2026/03/04 09/05/07", "20260304090507"},
      {"2026年03月04日", "2026-03-04", "2026/03/04", "20260304"},
      {"03月04日", "03-04", "03/04", "0304"},
      {"09时05分07秒", "09:05:07", "09/05/07", "090507"},
      {"09时05分", "09:05", "09/05", "0905"},
      {"05分07秒", "05:07", "05/07", "0507"},
  };
  // part picks the row and format the column. Only the first cell leaves its numbers unpadded: the
  // hour is 9时 there and 09时 in the rows below.
  for (int part = 0; part < 6; ++part)
    for (int format = 0; format < 4; ++format)
      EXPECT_EQ(时间_到文本(t, part, format), table[part][format]) << part << "," << format;
  // Each pair is one step outside 0 to 5 or 0 to 3; the error comes back as text, not as an
  // exception.
  for (auto [part, format] : {std::pair{6, 0}, {0, 4}, {-1, 0}, {0, -1}})
    EXPECT_EQ(时间_到文本(t, part, format), "时间_到文本() 命令参数填写有误");
  const TimeFields f = splitTimeFields(t);
  EXPECT_EQ(f.year + f.month + f.day + f.hour + f.minute + f.second, "20260304090507");
}

TEST(BackupPaths, DefaultNameAndFolder) {
  const LocalTime t{2026, 12, 15, 9, 5, 7};
  // The name holds the time of day only, so two backups made at the same second on different days
  // get the same default path.
  EXPECT_EQ(defaultBackupPath("D:\\", t), "D:\\StarSail_Bak_090507.GHO");
  EXPECT_EQ(defaultBackupPath("D:", t), "D:\\StarSail_Bak_090507.GHO");
  EXPECT_EQ(defaultBackupPath("", t), "\\StarSail_Bak_090507.GHO");
  EXPECT_EQ(folderOfPath("D:\\Bak\\x.GHO"), "D:\\Bak\\");
  EXPECT_EQ(folderOfPath("x.GHO"), "");
}

TEST(PartitionTexts, TypeProbeSizesAndBlanks) {
  EXPECT_EQ(driveTypeText(1), "移动磁盘");
  struct ProbeSize {
    const char* text;
    // Units step by 1024 and the decimal is worked out in whole numbers: 405.7GB is 4057 times
    // 2^30, divided by 10 and rounded down. No value marks text that can't be read or a size past
    // 64 bits, such as 20000PB at about 2.25e19 bytes.
    std::optional<std::uint64_t> bytes;
  } sizes[] = {
      {"60.0GB", std::uint64_t(60) << 30},
      {"405.7GB", std::uint64_t(4057) * (std::uint64_t(1) << 30) / 10},
      {"100.0MB", std::uint64_t(100) << 20},
      {"512B", 512},
      {"1.5TB", std::uint64_t(3) << 39},
      {"15.9PB", std::uint64_t(159) * (std::uint64_t(1) << 50) / 10},
      {"20000PB", std::nullopt},  // beyond 64 bits
      {"60.0 GB", std::nullopt},
      {"60.0XB", std::nullopt},
      {"GB", std::nullopt},
      {"6.0.0GB", std::nullopt},
  };
  for (const ProbeSize& c : sizes) EXPECT_EQ(probeSizeBytes(c.text), c.bytes) << c.text;
  EXPECT_EQ(driveTypeText(4), "CD-ROM");
  EXPECT_EQ(driveTypeText(5), "");
  EXPECT_EQ(trimBlanks("  60.0 G "), "60.0 G");
}

}  // namespace
}  // namespace starsail
