/*
 * Feeds raw response heads to parseHttpHead and single Content-Range values to parseContentRange,
 * and checks what comes out. The two layers fail differently: without a usable status line there
 * is no head at all, while a bad or missing header only leaves its own field empty. Fields a
 * server may omit are therefore tested for presence before their value is read. The range parser
 * is driven by a table of texts, each paired with the range expected or with nothing.
 */
#include "engine/core/http_head.h"

#include <gtest/gtest.h>

namespace starsail::engine {
namespace {

// Last-Modified has no space after its colon and must still be read, and the ETag keeps its quotes
// as part of the value.
TEST(HttpHead, ReadsWhatTheEngineNeedsWhateverTheLetterCase) {
  const auto head = parseHttpHead(
      "HTTP/1.1 206 Partial Content\r\n"
      "content-range: bytes 100-199/1000\r\n"
      "CONTENT-LENGTH: 100\r\n"
      "ETag: \"abc\"\r\n"
      "Last-Modified:Mon, 01 Jan 2024 00:00:00 GMT\r\n"
      "Accept-Ranges: bytes\r\n"
      "Location: http://x/y\r\n"
      "\r\n");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 206);
  ASSERT_TRUE(head->contentRange);
  EXPECT_EQ(head->contentRange->first, 100u);
  EXPECT_EQ(head->contentRange->last, 199u);
  EXPECT_EQ(head->contentRange->total, 1000u);
  EXPECT_EQ(head->contentLength, 100u);
  EXPECT_EQ(head->etag, "\"abc\"");
  EXPECT_EQ(head->lastModified, "Mon, 01 Jan 2024 00:00:00 GMT");
  EXPECT_TRUE(head->acceptsByteRanges);
  EXPECT_EQ(head->location, "http://x/y");
}

// The status line here has neither a minor version nor a reason phrase. "Accept-Ranges: none" must
// give false: the header being there is not enough.
TEST(HttpHead, BareLineFeedsAndMissingHeaders) {
  const auto head = parseHttpHead("HTTP/2 200\nAccept-Ranges: none\n\n");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  EXPECT_FALSE(head->contentLength);
  EXPECT_FALSE(head->contentRange);
  EXPECT_FALSE(head->acceptsByteRanges);
}

TEST(HttpHead, NoStatusLineIsNoHead) {
  EXPECT_FALSE(parseHttpHead("Content-Length: 5\r\n\r\n"));
  EXPECT_FALSE(parseHttpHead("HTTP/1.1 abc OK\r\n\r\n"));
  EXPECT_FALSE(parseHttpHead(""));
}

// "12x" must not be read as 12, yet the bad header does not cost the caller the rest of the head.
TEST(HttpHead, AMalformedLengthIsNoLength) {
  const auto head = parseHttpHead("HTTP/1.1 200 OK\r\nContent-Length: 12x\r\n\r\n");
  ASSERT_TRUE(head);
  EXPECT_FALSE(head->contentLength);
}

// An empty `expected` means that the text must be refused.
struct RangeCase {
  const char* text;
  std::optional<ContentRange> expected;
};

class ContentRangeParse : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ContentRangeParse, ReadsOnlyConsistentRanges) {
  const RangeCase& c = GetParam();
  const auto range = parseContentRange(c.text);
  // Fatal on purpose: the lines below dereference `expected` once `range` holds a value, so both
  // must agree first.
  ASSERT_EQ(range.has_value(), c.expected.has_value());
  if (range) {
    EXPECT_EQ(range->first, c.expected->first);
    EXPECT_EQ(range->last, c.expected->last);
    EXPECT_EQ(range->total, c.expected->total);
  }
}

// The last byte is inclusive, so 0-99 fits a size of 100 and 0-100 does not. A "*" for the size
// still gives a range, with no total; a "*" for the range gives nothing. The row starting at
// 4294967296 (2^32) fails if an offset is kept in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentRangeParse,
    ::testing::Values(RangeCase{"bytes 0-99/100", ContentRange{0, 99, 100}},
                      RangeCase{"Bytes 5-5/6", ContentRange{5, 5, 6}},
                      RangeCase{"bytes 0-99/*", ContentRange{0, 99, std::nullopt}},
                      RangeCase{"bytes 4294967296-8589934591/8589934592",
                                ContentRange{4294967296ull, 8589934591ull, 8589934592ull}},
                      RangeCase{"bytes 0-100/100", std::nullopt},  // last byte beyond the size
                      RangeCase{"bytes 9-3/100", std::nullopt},
                      RangeCase{"bytes */100", std::nullopt},
                      RangeCase{"items 0-1/2", std::nullopt},
                      RangeCase{"bytes 0-1", std::nullopt}));

}  // namespace
}  // namespace starsail::engine
