/*
 * Checks that a journal survives being written by formatJournal and read back by parseJournal, and
 * that damaged text is refused as a whole. One sample state feeds the tests, which alter either
 * the state before it is written or the text afterwards.
 */
#include "engine/core/journal.h"

#include <gtest/gtest.h>

namespace starsail::engine {
namespace {

// Values that a careless format would break: non-ASCII bytes and "=" in the URL, a space and
// quotes in the ETag, offsets beyond 32 bits, a negative number in the part stamp. The second
// segment is untouched, so its `next` equals its start.
JournalState sample() {
  return JournalState{"http://h/\xE9\x95\x9C.gho?a=1&b=2",
                      ResourceIdentity{8589934592ull, "W/\"e t\"", "Mon, 01 Jan 2024 00:00:00 GMT"},
                      {{0, 4294967296ull, 100}, {4294967296ull, 8589934592ull, 4294967296ull}},
                      PartStamp{8589934592ull, -1234567890123456789ll}};
}

TEST(Journal, RoundTrips) { EXPECT_EQ(parseJournal(formatJournal(sample())), sample()); }

TEST(Journal, EmptyValidatorsRoundTrip) {
  JournalState state = sample();
  state.identity.etag.clear();
  state.identity.lastModified.clear();
  EXPECT_EQ(parseJournal(formatJournal(state)), state);
}

// The state decides the format: without a part stamp, formatJournal itself writes the header of
// format 1.
TEST(Journal, AJournalOfTheFirstFormatIsReadWithoutAPartStamp) {
  JournalState state = sample();
  state.part.reset();
  const std::string text = formatJournal(state);
  EXPECT_EQ(text.substr(0, text.find('\n')), "xldl-journal 1");
  const auto read = parseJournal(text);
  ASSERT_TRUE(read);
  EXPECT_FALSE(read->part);
  EXPECT_EQ(read->segments, state.segments);
}

// Each edited entry carries one kind of damage to a journal that is otherwise good, so a refusal
// can be put down to that damage. The replacements work on copies, leaving `good` intact for the
// next entry. If the format changes and a searched text is gone, `replace` throws instead of
// letting the entry pass unnoticed.
TEST(Journal, AnythingButACompleteJournalIsRefused) {
  const std::string good = formatJournal(sample());
  const std::vector<std::string> damaged = {
      "",
      good.substr(0, good.size() - 1),                   // last line cut
      good.substr(0, good.rfind("end")),                 // no end line
      "xldl-journal 3" + good.substr(good.find('\n')),   // another format
      "xldl-journal 1" + good.substr(good.find('\n')),   // the first format has no part line
      std::string(good).replace(good.find("part "), 5, "parts "),
      std::string(good).replace(good.find("part 8589934592 "), 16, "part 8589934592,"),
      std::string(good).replace(good.find("size 8"), 6, "size x"),
      std::string(good).replace(good.find("segment 0 "), 10, "segment 0,"),
      std::string(good).replace(good.find("url "), 4, "uri "),
  };
  for (const std::string& text : damaged) EXPECT_FALSE(parseJournal(text)) << text;
}

}  // namespace
}  // namespace starsail::engine
