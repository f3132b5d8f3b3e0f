#include <gtest/gtest.h>

#include <cstdint>

#include "util/size_text.h"

namespace starsail {
namespace {

constexpr std::uint64_t KiB = 1024;

TEST(SizeText, GigabytesForEverySizeOfThePartitionList) {
  const struct {
    std::uint64_t bytes;
    const char* text;
  } cases[] = {
      {52428800 * KiB, "52.43GB"},             // rounds half up
      {52425000 * KiB, "52.43GB"},             // exactly half a hundredth, counted in integers
      {52424999 * KiB, "52.42GB"},
      {52400000 * KiB, "52.4GB"},              // no trailing zero
      {52000000 * KiB, "52GB"},
      {4000 * KiB, "0GB"},                     // below half a hundredth
      {5000 * KiB, "0.01GB"},
      {5000 * KiB - 1, "0GB"},                 // a partial unit of 1,024 bytes does not count
      {0, "0GB"},
      {std::uint64_t(60) << 30, "62.91GB"},    // the probe's "60.0GB"
      {std::uint64_t(3) << 50, "3298534.88GB"},  // no overflow beyond 2 TiB
      {UINT64_MAX, "18014398509.48GB"},
  };
  for (const auto& c : cases) EXPECT_EQ(gigabyteText(c.bytes), c.text) << c.bytes;
}

TEST(SizeText, MessagesStepDownSoASmallSizeNeverReadsZero) {
  const struct {
    std::uint64_t bytes;
    const char* text;
  } cases[] = {
      {52428800 * KiB, "52.43GB"},  // from a whole unit up, the partition list's figure
      {999995 * KiB, "1GB"},        // what would round to 1000MB is 1GB
      {999994 * KiB, "999.99MB"},
      {4000 * KiB, "4MB"},
      {1234 * KiB, "1.23MB"},
      {1000 * KiB, "1MB"},
      {999 * KiB, "999KB"},
      {17, "0KB"},
      {0, "0KB"},
      {UINT64_MAX, "18014398509.48GB"},
  };
  for (const auto& c : cases) EXPECT_EQ(sizeText(c.bytes), c.text) << c.bytes;
}

}  // namespace
}  // namespace starsail
