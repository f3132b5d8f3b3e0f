// RegexObject over disk probe output: the three patterns the program uses, and the object's
// contract (failure, sub-matches, replace, long inputs).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/regex_object.h"

namespace starsail {
namespace {

// Three partition lines, which the later tests count on. Lines end in \r\n and the dot stops only
// at \n, so a pattern ending in ".*" keeps the \r in its match.
const std::string probeText =
    "OmniFS info\r\n"
    "DISK: 1 [IDE] ST3500418AS 500GB\r\n"
    "1.1: (100.0MB) [C:\\] Active Volume l:[系统保留] NTFS\r\n"
    "1.2: (465.6GB) [D:\\] l:[数据] NTFS\r\n"
    "DISK: 2 [USB] SanDisk 16GB\r\n"
    "2.1: (14.9GB) [E:\\] Active Volume l:[U盘] FAT32\r\n";

std::vector<std::string> allMatches(const RegexObject& re) {
  std::vector<std::string> out;
  for (int n = 1; n <= re.matchCount(); ++n) out.push_back(re.matchText(n));
  return out;
}

TEST(RegexObjectProbe, PartitionLinesKeepTheirCarriageReturnAndChineseText) {
  RegexObject re;
  ASSERT_TRUE(re.execute("[0-9]\\.[0-9]: .*", probeText));
  EXPECT_EQ(allMatches(re), (std::vector<std::string>{
                                "1.1: (100.0MB) [C:\\] Active Volume l:[系统保留] NTFS\r",
                                "1.2: (465.6GB) [D:\\] l:[数据] NTFS\r",
                                "2.1: (14.9GB) [E:\\] Active Volume l:[U盘] FAT32\r",
                            }));
}

// The dot cannot cross a line feed, so both parts of a pattern must lie on one line. In "1.10:"
// the single digit takes the 1 and the colon then meets a 0, so partition 10 is not found.
TEST(RegexObjectProbe, DiskInterfaceAndActivePartition) {
  struct Case {
    const char* name;
    std::string pattern, subject;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"first disk on IDE", "DISK: 1.*IDE.*", probeText, {"DISK: 1 [IDE] ST3500418AS 500GB\r"}},
      {"letter case ignored", "DISK: 1.*IDE.*", "disk: 1 [ide]\r\n", {"disk: 1 [ide]\r"}},
      {"IDE on another line does not count", "DISK: 1.*IDE.*", "DISK: 1 [SATA]\r\nIDE\r\n", {}},
      {"active partition of disk 1", "1\\.[0-9]:.*Active.*", probeText,
       {"1.1: (100.0MB) [C:\\] Active Volume l:[系统保留] NTFS\r"}},
      {"partition 10 needs a colon after one digit", "1\\.[0-9]:.*Active.*", "1.10: (5GB) [F:\\] Active Volume\r\n", {}},
      {"only the second disk active", "1\\.[0-9]:.*Active.*", "1.1: (5GB) [C:\\]\r\n2.1: (5GB) Active\r\n", {}},
      {"last line without a line break", "1\\.[0-9]:.*Active.*", "1.2: Active Volume", {"1.2: Active Volume"}},
  };
  for (const Case& c : cases) {
    RegexObject re;
    ASSERT_TRUE(re.execute(c.pattern, c.subject)) << c.name;
    EXPECT_EQ(allMatches(re), c.expected) << c.name;
  }
}

// Each subject makes a loop run over very many characters; a matcher that called itself once per
// character could run out of stack here.
TEST(RegexObjectProbe, LongOutputsDoNotExhaustTheStack) {
  std::string manyLines;
  for (int n = 0; n < 600; ++n) manyLines += "1." + std::to_string(n % 10) + ": (1.0GB) [C:\\] l:[卷] NTFS\r\n";
  RegexObject re;
  ASSERT_TRUE(re.execute("[0-9]\\.[0-9]: .*", manyLines));
  EXPECT_EQ(re.matchCount(), 600);
  // The last line has n = 599, and 599 % 10 gives the 9.
  EXPECT_EQ(re.matchText(600), "1.9: (1.0GB) [C:\\] l:[卷] NTFS\r");

  const std::string longLine = "1.1: " + std::string(100 * 1024, 'x') + " Active\r\n";
  ASSERT_TRUE(re.execute("1\\.[0-9]:.*Active.*", longLine));
  ASSERT_EQ(re.matchCount(), 1);
  // Only the line feed is missing from the match; the \r belongs to it.
  EXPECT_EQ(re.matchText(1), longLine.substr(0, longLine.size() - 1));

  // Without "IDE" in the subject, the first ".*" runs to the end and must give back all 102,400
  // characters before the match fails.
  ASSERT_TRUE(re.execute("DISK: 1.*IDE.*", "DISK: 1" + std::string(100 * 1024, 'y')));
  EXPECT_EQ(re.matchCount(), 0);

  ASSERT_TRUE(re.execute("(x|y)+$", std::string(100 * 1024, 'x')));
  EXPECT_EQ(re.matchText(1).size(), 100u * 1024u);
}

TEST(RegexObject, EmptySubjectRunsAndMatchesNothing) {
  RegexObject re;
  // An empty subject is no error: execute returns true with no matches, and asking for match 1
  // gives an empty string.
  EXPECT_TRUE(re.execute("DISK: 1.*IDE.*", ""));
  EXPECT_EQ(re.matchCount(), 0);
  EXPECT_EQ(re.matchText(1), "");
  EXPECT_EQ(re.subMatchCount(), 0);
}

TEST(RegexObject, InvalidPatternFailsAndForgetsEarlierMatches) {
  RegexObject re;
  // Gives the object three matches, so the loop can show that a refused pattern drops them. The
  // refused pattern itself is still reported by pattern().
  ASSERT_TRUE(re.execute("[0-9]\\.[0-9]: .*", probeText));
  ASSERT_EQ(re.matchCount(), 3);
  for (const char* pattern : {"(", "(abc", "abc)", "[abc", "*a", "a**", "[z-a]", "a{3,2}", "\\", "(?<x>a)"}) {
    EXPECT_FALSE(re.execute(pattern, probeText)) << pattern;
    EXPECT_EQ(re.matchCount(), 0) << pattern;
    EXPECT_EQ(re.matchText(1), "") << pattern;
    EXPECT_EQ(re.replace("x"), "") << pattern;
    EXPECT_EQ(re.pattern(), pattern);
  }
}

// Indexes are the match and then the group, both from 1. In "1.2: (465.6GB)" the lazy group stops
// before "B)" and yields "465.6G". Numbers out of range give an empty string, and so does group 0,
// which does not stand for the whole match.
TEST(RegexObject, SubMatchesOfEachMatch) {
  RegexObject re;
  ASSERT_TRUE(re.execute("([0-9])\\.([0-9]): \\((.*?)B\\)", probeText));
  ASSERT_EQ(re.matchCount(), 3);
  EXPECT_EQ(re.subMatchCount(), 3);
  EXPECT_EQ(re.subMatchText(2, 1), "1");
  EXPECT_EQ(re.subMatchText(2, 2), "2");
  EXPECT_EQ(re.subMatchText(2, 3), "465.6G");
  EXPECT_EQ(re.subMatchText(3, 1), "2");
  EXPECT_EQ(re.subMatchText(4, 1), "");
  EXPECT_EQ(re.subMatchText(1, 4), "");
  EXPECT_EQ(re.subMatchText(1, 0), "");

  // A group that took no part in the match reads as empty, just like one that matched nothing.
  ASSERT_TRUE(re.execute("(a)|(b)", "b"));
  EXPECT_EQ(re.subMatchText(1, 1), "");
  EXPECT_EQ(re.subMatchText(1, 2), "b");
}

TEST(RegexObject, FlagsOfExecute) {
  RegexObject re;
  ASSERT_TRUE(re.execute("disk", "DISK disk", /*caseSensitive=*/true));
  EXPECT_EQ(re.matchCount(), 1);
  ASSERT_TRUE(re.execute("^\\d", "1\r\n2\r\n3", false, /*multiline=*/false));
  EXPECT_EQ(allMatches(re), (std::vector<std::string>{"1"}));
  ASSERT_TRUE(re.execute("^\\d", "1\r\n2\r\n3"));
  EXPECT_EQ(allMatches(re), (std::vector<std::string>{"1", "2", "3"}));
  ASSERT_TRUE(re.execute("\\d", "1 2 3", false, true, /*global=*/false));
  EXPECT_EQ(allMatches(re), (std::vector<std::string>{"1"}));
}

// When asked, each #引号 in the pattern becomes a double quote before matching, and pattern()
// returns the changed text. Otherwise the token is matched letter for letter, so only the second
// id= is found.
TEST(RegexObject, QuoteTokenStandsForADoubleQuoteOnlyWhenAsked) {
  RegexObject re;
  ASSERT_TRUE(re.execute("id=#引号(\\w+)#引号", "id=\"abc\"", false, true, true, /*quoteToken=*/true));
  EXPECT_EQ(re.subMatchText(1, 1), "abc");
  EXPECT_EQ(re.pattern(), "id=\"(\\w+)\"");

  ASSERT_TRUE(re.execute("id=#引号", "id=\" id=#引号"));
  EXPECT_EQ(allMatches(re), (std::vector<std::string>{"id=#引号"}));
}

// replace uses the pattern, subject and global flag of the last execute. The first match is "bc"
// at 1, so $` is "a" and $' is " abc abc". The pattern has two groups, so $3 stays as written, as
// do $0 and a lone $ at the end.
TEST(RegexObject, ReplaceWorksOnTheLastSubject) {
  struct Case {
    const char* replacement;
    bool global;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"#", true, "a# a# a#"},
      {"#", false, "a# abc abc"},
      {"[$&]", true, "a[bc] a[bc] a[bc]"},
      {"$2$1", false, "acb abc abc"},
      {"<$`>", false, "a<a> abc abc"},
      {"<$'>", false, "a< abc abc> abc abc"},
      {"$$", false, "a$ abc abc"},
      {"$3$0$", false, "a$3$0$ abc abc"},
  };
  for (const Case& c : cases) {
    RegexObject re;
    ASSERT_TRUE(re.execute("(b)(c)", "abc abc abc", false, true, c.global));
    EXPECT_EQ(re.replace(c.replacement), c.expected) << c.replacement;
  }
  // An object that has never run execute answers with empty strings.
  RegexObject fresh;
  EXPECT_EQ(fresh.replace("x"), "");
  EXPECT_EQ(fresh.pattern(), "");
}

TEST(RegexObject, ReplaceKeepsChineseTextAroundTheMatches) {
  RegexObject re;
  ASSERT_TRUE(re.execute("\\s+", "系统 保留\t分区"));
  EXPECT_EQ(re.replace("_"), "系统_保留_分区");
}

TEST(RegexObject, MalformedUtf8InTheSubjectComesBackAsItWas) {
  RegexObject re;
  // 0xFF never occurs in UTF-8, yet the dot takes it as one character and the match returns the
  // same byte, not a replacement character. The literal is split because the b would otherwise be
  // read as part of the hex escape.
  ASSERT_TRUE(re.execute("a.b", "xa\xFF" "by"));
  EXPECT_EQ(re.matchText(1), "a\xFF" "b");
}

}  // namespace
}  // namespace starsail
