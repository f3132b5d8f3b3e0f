/*
 * Compares the server's log of range starts with the journal's segments, in each of which the
 * bytes [start, next) are done, so a request may begin exactly at `next`.
 */
#include "tests/engine/support/resume_checks.h"

#include <gtest/gtest.h>

namespace starsail::engine::testing {

void expectResumedFrom(const JournalState& journal, const std::vector<std::int64_t>& rangeStarts, std::size_t first) {
  for (std::size_t i = first; i < rangeStarts.size(); ++i) {
    // Has to come before the cast: -1 would become a huge unsigned number and slip past the
    // segment check.
    ASSERT_GE(rangeStarts[i], 0) << "a resume request without a range";
    const auto start = static_cast<std::uint64_t>(rangeStarts[i]);
    for (const Segment& s : journal.segments) {
      EXPECT_FALSE(start >= s.start && start < s.next) << "request from " << start << " repeats done bytes";
    }
  }
}

}  // namespace starsail::engine::testing
