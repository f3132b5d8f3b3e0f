#include "byte_range.h"

#include <gtest/gtest.h>

namespace starsail::server {
namespace {

using Kind = ByteRangeAnswer::Kind;

struct RangeCase {
  const char* header;
  std::uint64_t size;
  Kind kind;
  std::uint64_t first;
  std::uint64_t last;
};

TEST(ByteRange, AnswersEachFormOfASingleRange) {
  const RangeCase cases[] = {
      {"bytes=0-99", 1000, Kind::Partial, 0, 99},
      {"bytes=900-", 1000, Kind::Partial, 900, 999},
      {"bytes=-100", 1000, Kind::Partial, 900, 999},
      {"bytes=999-999", 1000, Kind::Partial, 999, 999},
      {" bytes= 10-19 ", 1000, Kind::Partial, 10, 19},
      // An end past the file is cut to the last byte; a suffix longer than the file is all of it.
      {"bytes=990-5000", 1000, Kind::Partial, 990, 999},
      {"bytes=-5000", 1000, Kind::Partial, 0, 999},
      // Offsets past 4 GiB.
      {"bytes=5000000000-", 5368709120, Kind::Partial, 5000000000, 5368709119},
      {"bytes=-10", 5368709120, Kind::Partial, 5368709110, 5368709119},
      // Nothing of the file can be sent.
      {"bytes=1000-", 1000, Kind::Unsatisfiable, 0, 0},
      {"bytes=1000-2000", 1000, Kind::Unsatisfiable, 0, 0},
      {"bytes=-0", 1000, Kind::Unsatisfiable, 0, 0},
      {"bytes=0-", 0, Kind::Unsatisfiable, 0, 0},
      {"bytes=-5", 0, Kind::Unsatisfiable, 0, 0},
      // Not one well-formed byte range: the whole file.
      {"bytes=5-2", 1000, Kind::WholeFile, 0, 0},
      {"bytes=0-1,5-6", 1000, Kind::WholeFile, 0, 0},
      {"items=0-5", 1000, Kind::WholeFile, 0, 0},
      {"bytes=", 1000, Kind::WholeFile, 0, 0},
      {"bytes=-", 1000, Kind::WholeFile, 0, 0},
      {"bytes=a-5", 1000, Kind::WholeFile, 0, 0},
      {"bytes=+1-5", 1000, Kind::WholeFile, 0, 0},
      {"bytes=1-5x", 1000, Kind::WholeFile, 0, 0},
      {"bytes=99999999999999999999-", 1000, Kind::WholeFile, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.header) + " of " + std::to_string(c.size));
    const ByteRangeAnswer answer = answerRange(c.header, c.size);
    EXPECT_EQ(answer.kind, c.kind);
    if (c.kind == Kind::Partial) {
      EXPECT_EQ(answer.first, c.first);
      EXPECT_EQ(answer.last, c.last);
    }
  }
}

}  // namespace
}  // namespace starsail::server
