// Code page 936 at the edges. The same file runs natively (iconv) and under Wine (the Win32 NLS
// calls) through tests/win/util, so both converters are held to one set of expectations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/codepage.h"

namespace starsail {
namespace {

struct Case {
  const char* name;
  std::string gbk;
  std::string utf8;
};

const std::string replacement = "\xEF\xBF\xBD";

// Pairs that convert both ways unchanged.
const std::vector<Case> roundTrips = {
    {"ascii", "Disk 1|C:\\|NTFS\r\n", "Disk 1|C:\\|NTFS\r\n"},
    {"chinese", "\xD6\xD0\xCE\xC4\xCF\xB5\xCD\xB3", "中文系统"},
    {"trail byte is a bar", "\x96\x7C|\x83\x7C", "東|億"},
    {"trail byte is a backslash", "\xD5\x5C\\", "誠\\"},
    {"euro sign", "\x80", "€"},
    {"empty", "", ""},
};

TEST(CodePage936, ConvertsBothWays) {
  for (const Case& c : roundTrips) {
    EXPECT_EQ(fromCodePage936(c.gbk), c.utf8) << c.name;
    EXPECT_EQ(toCodePage936(c.utf8), c.gbk) << c.name;
  }
}

TEST(CodePage936, SplittingOnBarAfterDecodingKeepsCharactersWhole) {
  // Each of 東 and 億 ends in the byte 0x7C; cut on raw bytes, the line would fall into five pieces.
  const std::string line = fromCodePage936("\x96\x7C|\x83\x7C|\xC9\xCF\xBA\xA3");
  std::vector<std::string> fields;
  for (std::size_t start = 0;;) {
    const std::size_t bar = line.find('|', start);
    fields.push_back(line.substr(start, bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  EXPECT_EQ(fields, (std::vector<std::string>{"東", "億", "上海"}));
}

TEST(CodePage936, MalformedBytesBecomeReplacementsAndSpareTheirNeighbours) {
  const std::vector<Case> cases = {
      {"lead byte at the end", "ab\xD6", "ab" + replacement},
      {"lead byte before a line feed", "\xD6\n\xD6\xD0", replacement + "\n中"},
      {"lead byte before a digit", "\xD6" "0|", replacement + "0|"},
      {"0xFF", "a\xFF" "b", "a" + replacement + "b"},
      {"lead byte before 0x7F", "\x81\x7F", replacement + "\x7F"},
      {"pairs are taken left to right", "\xD6\xD6\xD0", "种" + replacement},
  };
  for (const Case& c : cases) EXPECT_EQ(fromCodePage936(c.gbk), c.utf8) << c.name;
}

TEST(CodePage936, AUserDefinedPairCostsOnlyItself) {
  // glibc leaves the user-defined area unmapped (U+FFFD here), Windows maps it to private use;
  // either way it is one character and its neighbours in the same run survive.
  const std::string text = fromCodePage936("\xD6\xD0\xAA\xA1\xCE\xC4|");
  ASSERT_EQ(text.size(), 3u + 3u + 3u + 1u) << text;
  EXPECT_EQ(text.substr(0, 3), "中");
  EXPECT_EQ(text.substr(6), "文|");
}

TEST(CodePage936, EveryDecodedPairEncodesBackToItself) {
  int mapped = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const std::string pair{char(lead), char(trail)};
      const std::string utf8 = fromCodePage936(pair);
      if (utf8 == replacement) continue;
      ++mapped;
      ASSERT_EQ(toCodePage936(utf8), pair) << std::hex << lead << ' ' << trail;
    }
  }
  EXPECT_GT(mapped, 21000);  // GBK defines 21,886 characters; user-defined areas may or may not map
}

TEST(CodePage936, WhatGbkCannotHoldBecomesAQuestionMark) {
  const std::vector<Case> cases = {
      {"emoji between characters", "a?\xD6\xD0", "a😀中"},
      {"Thai letter", "x?y", "xกy"},
      {"broken UTF-8 lead byte", "a?(b", "a\xC3(b"},
      {"truncated sequence, one mark per byte", "\xD6\xD0??", "中\xE4\xB8"},
      {"encoded surrogate, one mark per byte", "???", "\xED\xA0\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(toCodePage936(c.utf8), c.gbk) << c.name;
}

}  // namespace
}  // namespace starsail
