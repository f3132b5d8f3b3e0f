/*
 * One table drives textBetween through its markers, start position and case rule, and two short
 * tests cover its default arguments and expandQuoteToken. A search that fails gives an empty
 * string, the same as two markers with nothing between them, so callers can't tell these apart by
 * the result. The quote token appears both inside markers and alone, because textBetween accepts
 * it in either marker.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/text_between.h"

namespace starsail {
namespace {

struct Case {
  const char* name;
  std::string text, start, end;
  // Counts from 1. In "a=<1>;b=<2>" the second "<" is at 9, so a search from 6 or 9 finds it and
  // gives "2".
  int startPosition;
  // Folds ASCII letters only: "É" and "é" stay different even when this is true.
  bool ignoreCase;
  std::string expected;
};

TEST(TextBetween, Cases) {
  const std::string entry = "The entry {9dea862c-5cdd-4e70-acc1-f32b344d4795} was successfully created.";
  const std::vector<Case> cases = {
      {"value between braces", entry, "{", "}", 1, false, "9dea862c-5cdd-4e70-acc1-f32b344d4795"},
      {"first occurrence wins", "a=<1>;b=<2>", "<", ">", 1, false, "1"},
      {"search starts at a later position", "a=<1>;b=<2>", "<", ">", 6, false, "2"},
      {"start position is inclusive", "a=<1>;b=<2>", "<", ">", 9, false, "2"},
      {"start position below 1 means the beginning", "a=<1>", "<", ">", 0, false, "1"},
      {"start position past the end", "a=<1>", "<", ">", 50, false, ""},
      {"end marker is searched behind the start marker", "x>a<b>", "<", ">", 1, false, "b"},
      {"multi-byte markers", "1.1: (100.0MB) [C:\\] Active", ": (", "B)", 1, false, "100.0M"},
      {"quote token in both markers", "id=\"{abc}\" x", "id=#引号", "#引号", 1, false, "{abc}"},
      {"quote token next to other text", "say \"hi\"!", "#引号", "#引号!", 1, false, "hi"},
      {"missing end marker", "a=<1", "<", ">", 1, false, ""},
      {"missing start marker", "a=1>", "<", ">", 1, false, ""},
      {"end marker right behind the start marker", "a=<>", "<", ">", 1, false, ""},
      {"empty start marker takes the text from its first byte", "abc;def", "", ";", 1, false, "abc"},
      {"empty start marker ignores the start position", "abc;def;", "", ";", 5, false, "abc"},
      {"empty start marker in an empty text", "", "", ";", 1, false, ""},
      {"empty end marker", "a=<1>", "<", "", 1, false, ""},
      {"case is exact by default", "Partition 1 OK", "PARTITION ", " OK", 1, false, ""},
      {"ignoring case folds ASCII letters", "Partition 1 ok", "PARTITION ", " OK", 1, true, "1"},
      {"ignoring case folds nothing else", "ÉTAT=1;", "état=", ";", 1, true, ""},
      {"Chinese compared byte for byte", "分区：C盘", "分区：", "盘", 1, true, "C"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(textBetween(c.text, c.start, c.end, c.startPosition, c.ignoreCase), c.expected) << c.name;
}

TEST(TextBetween, DefaultsSearchFromTheStartWithExactCase) {
  EXPECT_EQ(textBetween("[x] [X]", "[", "]"), "x");
  // "Key=" is passed over for its capital; "key=" matches, but no blank follows the 2, so the
  // result is empty until the next line adds one.
  EXPECT_EQ(textBetween("Key=1 key=2", "key=", " "), "");
  EXPECT_EQ(textBetween("Key=1 key=2 ", "key=", " "), "2");
}

TEST(ExpandQuoteToken, ReplacesEveryTokenAndNothingElse) {
  EXPECT_EQ(expandQuoteToken("#引号a#引号#引号"), "\"a\"\"");
  // A token with a blank inside, or without its "#", is ordinary text.
  EXPECT_EQ(expandQuoteToken("#引 号 引号 #"), "#引 号 引号 #");
  EXPECT_EQ(expandQuoteToken(""), "");
}

}  // namespace
}  // namespace starsail
