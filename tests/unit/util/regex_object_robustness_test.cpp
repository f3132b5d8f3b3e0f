// Patterns that make a plain backtracking matcher run away: they must fail (or match) in a
// number of steps that grows with the subject, not with the ways of splitting it up; what the
// matcher cannot bound it gives up on, within its budget.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "util/regex_object.h"
#include "util/regex_object_matcher.h"
#include "util/regex_object_program.h"
#include "util/regex_object_text.h"

namespace starsail {
namespace {

using regex_object::SearchResult;

struct Outcome {
  SearchResult result;
  std::uint64_t steps;
  bool remembered;
};

// One search from the start, with the flags and the budget execute uses by default, counting
// the matcher's steps.
Outcome searchOnce(std::string_view pattern, std::string_view subject) {
  const auto program = regex_object::compilePattern(regex_object::toCodePoints(pattern).chars, true, true);
  EXPECT_TRUE(program.has_value()) << pattern;
  if (!program) return {SearchResult::NotFound, 0, false};
  const regex_object::CodePointText text = regex_object::toCodePoints(subject);
  regex_object::Searcher searcher(*program, text.chars, regex_object::defaultStepBudget(text.chars.size()));
  const SearchResult result = searcher.search(0);
  return {result, searcher.steps(), searcher.remembersFailures()};
}

std::string fromHex(std::string_view hex) {
  std::string out;
  for (std::size_t k = 0; k + 1 < hex.size(); k += 2) out += char(std::stoi(std::string(hex.substr(k, 2)), nullptr, 16));
  return out;
}

// tests/fuzz/crashers/regex_slow_1, byte for byte. Its flag byte is a line feed (multiline, quote
// token, case ignored, first match only), so the fuzz target finds the line feed at once and takes
// all the rest as the pattern and as the subject: three large classes, each under "*", then
// "[\xE4\x95]\n\xFF\xFF", which the subject does not contain. Tried from every start, the three
// loops split the rest of the subject up in every way: about 6 s before remembering failures.
const std::string slowFuzzInput = fromHex(
    "0a5b3dffff01000000000000000000000000000000000000000000000000000000000000000000000000000000001b5c"
    "5c5c5c0a0a3bffffffffff00000000000000000000000000000000000000000000000000000000000000000000000000"
    "00000000000000000000000000000000000000000000000000000000001b5c5c5c5c0a0a3bffffffffffffdfffffff4c"
    "ff9393ce795d2a5be4ffffffda9fbf00206000ffdf000000000000000000000000000000000000000000000000000000"
    "00000000000000000000000000000000000000000000001b5c5c5c5c0a0a3bffffffffff000000000000000000000000"
    "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "0000000000001b5c5c5c5c0a0a3bffffffffffffdfffffff4cff9393ce795d2a5be4ffffffda9fbf00206000ffdfffff"
    "ff4cff9393ce795d2a5be4ffffffda9fbf00206000005d2a5be4955d0affff");

TEST(RegexObjectRobustness, SlowFuzzInputFailsQuickly) {
  ASSERT_EQ(slowFuzzInput.size(), 367u);
  const std::string rest = slowFuzzInput.substr(1);
  RegexObject re;
  // Giving up would return false: the answer must come from the search itself.
  ASSERT_TRUE(re.execute(rest, rest, /*caseSensitive=*/false, /*multiline=*/true, /*global=*/false,
                         /*quoteToken=*/true));
  EXPECT_EQ(re.matchCount(), 0);

  const Outcome outcome = searchOnce(rest, rest);
  EXPECT_EQ(outcome.result, SearchResult::NotFound);
  EXPECT_TRUE(outcome.remembered);
  // Each Split is explored at most once per position: three loops and a few steps each.
  EXPECT_LE(outcome.steps, 40u * rest.size());

  // Its first line alone is a class that never closes (the last "\\" pairs are escaped
  // backslashes): refused before anything runs.
  EXPECT_FALSE(re.execute(rest.substr(0, rest.find('\n')), rest));
  EXPECT_EQ(re.matchCount(), 0);
}

TEST(RegexObjectRobustness, NestedQuantifiersFailInLinearSteps) {
  const std::vector<std::string> patterns = {"(a*)*b", "(a|a)*c", "(a|aa)*c", "(?:a+)+b", "(.*)*x",
                                             "(a*)*?b", "(?:(a?){2})*c", "(?=(a*)*b)", "^(a|a?)+$"};
  for (const std::string& pattern : patterns) {
    const Outcome shortRun = searchOnce(pattern, std::string(2000, 'a') + "!");
    const Outcome longRun = searchOnce(pattern, std::string(4000, 'a') + "!");
    EXPECT_EQ(longRun.result, SearchResult::NotFound) << pattern;
    EXPECT_LE(longRun.steps, 60u * 4001u) << pattern;
    // Twice the subject, about twice the steps (the prefix before the first Split is the same).
    EXPECT_LE(longRun.steps, 2 * shortRun.steps + 100) << pattern;

    RegexObject re;
    EXPECT_TRUE(re.execute(pattern, std::string(5000, 'a') + "!")) << pattern;
    EXPECT_EQ(re.matchCount(), 0) << pattern;
  }
}

TEST(RegexObjectRobustness, NestedQuantifiersStillMatch) {
  const std::string as(5000, 'a');
  RegexObject re;
  ASSERT_TRUE(re.execute("(a*)*b", as + "b"));
  ASSERT_EQ(re.matchCount(), 1);
  EXPECT_EQ(re.matchText(1), as + "b");
  EXPECT_EQ(re.subMatchText(1, 1), as);  // the empty pass after it does not count

  ASSERT_TRUE(re.execute("(a|a)*c", "x" + as + "c" + as + "c"));
  EXPECT_EQ(re.matchCount(), 2);
  EXPECT_EQ(re.matchText(2), as + "c");
  EXPECT_EQ(re.subMatchText(2, 1), "a");
}

// What the matcher remembers must never change an answer: captures through loops that can
// match empty, lazy loops, lookaheads inside loops. Expected values as ECMAScript gives them.
TEST(RegexObjectRobustness, RememberedFailuresKeepTheAnswers) {
  struct Row {
    const char* pattern;
    std::string subject;
    std::vector<std::string> groups;  // the whole first match, then its groups
  };
  const std::vector<Row> rows = {
      {"(a*)*b", "aab", {"aab", "aa"}},
      {"(|a)*b", "aab", {"aab", "a"}},
      {"(a|)+?b", "aab", {"aab", "a"}},
      {"(a|ab)*?c", "ababac", {"ababac", "a"}},
      {"((a)|b)*c", "abac", {"abac", "a", "a"}},
      {"(?:(a)|b)*?c", "abbc", {"abbc", "a"}},
      {"(?:(?=(\\w))\\w)*x", "abcx", {"abcx", "c"}},
      {"(?:(?!ab)[ab])*c", "aab bbac", {"bbac"}},
      {"(?:(a*)*b)*c", "aabab abc", {"abc", "a"}},
      // The lookahead succeeds at 1, the match fails after it and tries it again at 0: what
      // the first success left unfinished is not a failure.
      {"a?(?=a*b)aa", "aab", {"aa"}},
  };
  for (const Row& row : rows) {
    RegexObject re;
    ASSERT_TRUE(re.execute(row.pattern, row.subject, false, true, /*global=*/false)) << row.pattern;
    ASSERT_EQ(re.matchCount(), 1) << row.pattern;
    std::vector<std::string> found = {re.matchText(1)};
    for (int k = 1; k <= re.subMatchCount(); ++k) found.push_back(re.subMatchText(1, k));
    EXPECT_EQ(found, row.groups) << row.pattern;
  }
}

TEST(RegexObjectRobustness, ProbePatternsStayLinearOverLongOutputs) {
  std::string lines;
  for (int n = 0; n < 500; ++n)
    lines += "1." + std::to_string(n % 10) + ": (1.0GB) [C:\\] " + (n % 7 ? "" : "Active ") + "l:[卷] NTFS\r\n";
  for (const char* pattern : {"[0-9]\\.[0-9]: .*", "DISK: 1.*IDE.*", "1\\.[0-9]:.*Active.*"}) {
    const Outcome outcome = searchOnce(pattern, lines);
    EXPECT_NE(outcome.result, SearchResult::GaveUp) << pattern;
    EXPECT_LE(outcome.steps, 10u * lines.size()) << pattern;
  }
}

TEST(RegexObjectRobustness, BackReferencesRunOutOfBudgetAndExecuteGivesUp) {
  // With a back reference the outcome depends on captures, so nothing is remembered and the
  // alternation tries 2^40 ways: the budget stops it.
  const std::string subject(40, 'a');
  const Outcome outcome = searchOnce("(x)?\\1(a|a)*c", subject);
  EXPECT_FALSE(outcome.remembered);
  EXPECT_EQ(outcome.result, SearchResult::GaveUp);
  EXPECT_LE(outcome.steps, regex_object::defaultStepBudget(subject.size()) + 1);

  RegexObject re;
  ASSERT_TRUE(re.execute("a", "a"));
  EXPECT_FALSE(re.execute("(x)?\\1(a|a)*c", subject));
  EXPECT_EQ(re.matchCount(), 0);
  EXPECT_EQ(re.replace("x"), "");
  EXPECT_EQ(re.pattern(), "(x)?\\1(a|a)*c");

  // A well-behaved back reference is unaffected.
  ASSERT_TRUE(re.execute("(\\w)\\1", std::string(20000, 'x') + "yy"));
  EXPECT_EQ(re.matchCount(), 10001);
}

TEST(RegexObjectRobustness, AfterGivingUpEverySearchGivesUp) {
  const auto program = regex_object::compilePattern(U"(a|b)*c", true, true);
  ASSERT_TRUE(program.has_value());
  const std::u32string text(1000, U'a');
  regex_object::Searcher searcher(*program, text, 500);
  EXPECT_EQ(searcher.search(0), SearchResult::GaveUp);
  EXPECT_EQ(searcher.search(999), SearchResult::GaveUp);

  regex_object::Searcher enough(*program, text, 100000);
  EXPECT_EQ(enough.search(0), SearchResult::NotFound);
}

}  // namespace
}  // namespace starsail
