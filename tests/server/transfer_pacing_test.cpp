// The slow and broken links the server plays on demand.
#include <gtest/gtest.h>

#include "transfer_pacing.h"

namespace starsail::server {
namespace {

TEST(TransferPacing, DropsTheFirstResponseReachingTheOffsetOnlyOnce) {
  TransferPacing pacing(0, 1000);
  EXPECT_EQ(pacing.allowance(0, 400), 400u);     // before the offset
  EXPECT_EQ(pacing.allowance(400, 800), 600u);   // cut to end just before it
  EXPECT_EQ(pacing.allowance(1000, 800), 0u);    // the link breaks there
  EXPECT_EQ(pacing.allowance(1000, 800), 800u);  // the resumed request goes through
  EXPECT_EQ(pacing.allowance(0, 4000), 4000u);
}

TEST(TransferPacing, ARateKeepsPiecesSmallAndNoRateLeavesThemWhole) {
  TransferPacing slow(100'000, std::nullopt);
  EXPECT_EQ(slow.allowance(0, 262144), 5000u);  // a twentieth of a second's worth
  TransferPacing fast(0, std::nullopt);
  EXPECT_EQ(fast.allowance(0, 262144), 262144u);
}

}  // namespace
}  // namespace starsail::server
