/*
 * Checks the conversions of bytes and times that the server's HTTP text depends on: percent
 * escapes, UTF-8 and code page 936, and HTTP dates. Each function is called directly with literal
 * bytes and compared with an exact result, so no server or file is needed. Decoders report broken
 * input by returning no value.
 */
#include <gtest/gtest.h>

#include "http_date.h"
#include "percent_encoding.h"
#include "text_encoding.h"

namespace starsail::server {
namespace {

TEST(PercentEncoding, EscapesEveryByteButTheUnreservedOnes) {
  // The two encoders differ only in the slash: percentEncode turns it into %2F, percentEncodePath
  // leaves it as a separator. The row of raw bytes gives its length, because a view made from the
  // literal alone would end at the leading zero byte.
  const struct {
    std::string_view plain;
    const char* name;
    const char* path;
  } cases[] = {
      {"Win7_x64-v1.0~a.GHO", "Win7_x64-v1.0~a.GHO", "Win7_x64-v1.0~a.GHO"},
      {"Win7 旗舰版 x64.GHO", "Win7%20%E6%97%97%E8%88%B0%E7%89%88%20x64.GHO",
       "Win7%20%E6%97%97%E8%88%B0%E7%89%88%20x64.GHO"},
      {"images/a b/c+d&e=f?#%", "images%2Fa%20b%2Fc%2Bd%26e%3Df%3F%23%25", "images/a%20b/c%2Bd%26e%3Df%3F%23%25"},
      {std::string_view("\x00\x7f\xff", 3), "%00%7F%FF", "%00%7F%FF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(percentEncode(c.plain), c.name);
    EXPECT_EQ(percentEncodePath(c.plain), c.path);
    // Decoding the stricter spelling must give back the original bytes, the zero byte included.
    EXPECT_EQ(percentDecode(c.name), std::string(c.plain));
  }
}

TEST(PercentEncoding, DecodesEitherLetterCaseKeepsPlusAndRefusesBrokenEscapes) {
  EXPECT_EQ(percentDecode("%e4%b8%AD"), "\xE4\xB8\xAD");
  EXPECT_EQ(percentDecode("a+b"), "a+b");
  for (const char* broken : {"%", "abc%", "%4", "a%4", "%G0", "%0g"}) {
    EXPECT_FALSE(percentDecode(broken).has_value()) << broken;
  }
}

TEST(TextEncoding, TellsUtf8FromCodePage936) {
  EXPECT_TRUE(isValidUtf8("plain ascii"));
  EXPECT_TRUE(isValidUtf8("\xE4\xB8\xAD\xE6\x96\x87"));        // 中文 in UTF-8
  EXPECT_TRUE(isValidUtf8("\xF0\x9F\x98\x80"));                // outside the BMP
  // 0xD6 would open a two-byte UTF-8 sequence, but 0xD0 is not a continuation byte, so the text
  // cannot be UTF-8.
  EXPECT_FALSE(isValidUtf8("\xD6\xD0\xCE\xC4"));               // 中文 in code page 936
  EXPECT_FALSE(isValidUtf8("\xE4\xB8"));                       // cut short
  EXPECT_FALSE(isValidUtf8("\xC0\xAF"));                       // overlong "/"
  EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));                   // a surrogate
  EXPECT_FALSE(isValidUtf8("\xF4\x90\x80\x80"));               // past U+10FFFF

  EXPECT_EQ(utf8FromCp936("\xD6\xD0\xCE\xC4"), "\xE4\xB8\xAD\xE6\x96\x87");
  // 東 is 0x96 0x7C: a trail byte that is the "|" character.
  EXPECT_EQ(utf8FromCp936("\x96\x7C"), "\xE6\x9D\xB1");
  // A lead byte without its trail byte makes the whole conversion fail.
  EXPECT_FALSE(utf8FromCp936("\xD6").has_value());
}

TEST(HttpDate, IsEnglishAndGmt) {
  EXPECT_EQ(httpDate(0), "Thu, 01 Jan 1970 00:00:00 GMT");
  EXPECT_EQ(httpDate(784111777), "Sun, 06 Nov 1994 08:49:37 GMT");
  // The last second of a leap day: one second more would be 1 March.
  EXPECT_EQ(httpDate(1709251199), "Thu, 29 Feb 2024 23:59:59 GMT");
}

}  // namespace
}  // namespace starsail::server
