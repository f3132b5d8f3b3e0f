// The pattern language: one row per rule, run with the defaults (case ignored, multiline,
// global) unless a row says otherwise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/regex_object.h"

namespace starsail {
namespace {

// matches holds the text of every match in order. An empty list means that the pattern is valid
// but finds nothing; a refused pattern fails the test instead.
struct Row {
  const char* rule;
  std::string pattern, subject;
  std::vector<std::string> matches;
  bool caseSensitive = false;
  // When false, ^ and $ hold only at the ends of the subject: "^\w+$" finds nothing in "one\ntwo",
  // since \w cannot cross the line feed.
  bool multiline = true;
};

// Matches do not overlap, and the search goes on where the last one ended: "a{2}" in "aaaaa" gives
// two matches and leaves one letter over. After an empty match it moves on by one character, so
// "x*" in "ab" matches at 0, 1 and 2, the end included. "(a|)*" in "aa" takes both letters and
// then matches once more, empty, at the end.
const std::vector<Row> syntaxRows = {
    {"dot stops at a line feed, not at a carriage return", ".+", "ab\r\ncd", {"ab\r", "cd"}},
    {"dot takes a whole Chinese character", "^.$", "中\n文字", {"中"}},
    {"line anchors with multiline", "^\\w+$", "one\ntwo", {"one", "two"}},
    {"line anchors without multiline", "^\\w+$", "one\ntwo", {}, false, false},
    {"a carriage return also ends a line for anchors", "^b", "a\rb", {"b"}},
    {"case ignored for ASCII", "abc", "ABC abc", {"ABC", "abc"}},
    {"case kept when asked", "abc", "ABC abc", {"abc"}, true},
    {"case ignored in classes", "[a-c]+", "xAbCx", {"AbC"}},
    {"no folding beyond ASCII", "é", "É", {}},
    {"class range", "[a-c]+", "xabcx", {"abc"}},
    {"negated class", "[^0-9]+", "12ab34", {"ab"}},
    {"class escapes inside a class", "[\\d.]+", "v1.25b", {"1.25"}},
    {"escaped bracket in a class", "[\\]x]+", "a]x]b", {"]x]"}},
    {"dash at the end of a class", "[a-]+", "b-a-c", {"-a-"}},
    {"class of Chinese characters", "[一-龥]+", "abc中文def", {"中文"}},
    {"digit, word and space escapes", "\\d\\s\\w", "x1 a 2 _", {"1 a", "2 _"}},
    {"negated escapes", "\\D\\S\\W", "5 b!?", {" b!"}},
    {"word boundary", "\\bis\\b", "this is", {"is"}},
    {"not a word boundary", "\\Bis", "this is", {"is"}},
    {"alternation is leftmost first", "a|ab", "ab", {"a"}},
    {"lazy quantifier", "<.+?>", "<a><b>", {"<a>", "<b>"}},
    {"greedy quantifier", "<.+>", "<a><b>", {"<a><b>"}},
    {"counted range", "a{2,3}", "aaaa", {"aaa"}},
    {"exact count", "a{2}", "aaaaa", {"aa", "aa"}},
    {"open count", "a{2,}", "a aaaa", {"aaaa"}},
    {"brace that is no count", "x{,2}", "x{,2}", {"x{,2}"}},
    {"back reference", "(\\w)\\1", "hello", {"ll"}},
    {"group without capture", "(?:ab)+", "ababx", {"abab"}},
    {"lookahead", "\\w+(?=;)", "a; b;", {"a", "b"}},
    {"negative lookahead", "\\d(?!px)", "1px 2em", {"2"}},
    {"empty matches advance by one", "x*", "ab", {"", "", ""}},
    {"a loop that can match empty ends", "(a*)*b", "aab", {"aab"}},
    {"empty alternative inside a loop", "(a|)*", "aa", {"aa", ""}},
    {"hex and unicode escapes", "\\x41\\u4E2D", "xA中", {"A中"}},
    {"control escapes", "\\t\\r\\n", "a\t\r\nb", {"\t\r\n"}},
    {"escaped metacharacters", "\\.\\*\\(\\)\\[\\$", "a.*()[$", {".*()[$"}},
    {"literal closing brackets", "a]}", "a]}", {"a]}"}},
};

TEST(RegexObjectSyntax, Rows) {
  for (const Row& row : syntaxRows) {
    RegexObject re;
    // A refused pattern ends the whole test, while a wrong list of matches below lets the
    // remaining rows run; row.rule names the row in both cases.
    ASSERT_TRUE(re.execute(row.pattern, row.subject, row.caseSensitive, row.multiline)) << row.rule;
    std::vector<std::string> found;
    // Matches are numbered from 1.
    for (int n = 1; n <= re.matchCount(); ++n) found.push_back(re.matchText(n));
    EXPECT_EQ(found, row.matches) << row.rule;
  }
}

}  // namespace
}  // namespace starsail
