#include "header_block.h"

#include <gtest/gtest.h>

#include <string>

namespace starsail::server {
namespace {

using State = HeaderBlock::State;

TEST(HeaderBlock, EndsAtTheFirstLineThatIsOnlyCrLfWithinTheLimits) {
  ServerLimits limits;
  limits.requestLineBytes = 32;
  limits.headerBlockBytes = 64;
  const std::string line31 = "GET /" + std::string(24, 'a') + "\r\n";  // 31 bytes with its CR LF
  const struct {
    std::string received;
    State state;
    std::size_t length;
  } cases[] = {
      {"", State::Incomplete, 0},
      {"GET / HTTP/1.1\r\nHost: a", State::Incomplete, 0},
      {"GET / HTTP/1.1\r\nHost: a\r\n\r\n", State::Complete, 27},
      // The next request, already sent, is not part of this one.
      {"GET / HTTP/1.1\r\n\r\nGET /next HTTP/1.1\r\n\r\n", State::Complete, 18},
      // Lines ending in a bare LF are lines; only CR LF alone ends the block, as the library reads it.
      {"GET / HTTP/1.1\nHost: a\n\r\n", State::Complete, 25},
      {"GET / HTTP/1.1\r\nHost: a\n\n", State::Incomplete, 0},
      {line31 + "\r\n", State::Complete, 33},
      {line31.substr(0, 29) + "a\r\n\r\n", State::Complete, 34},
      {line31.substr(0, 29) + "aa\r\n", State::RequestLineTooLong, 0},
      {std::string(33, 'a'), State::RequestLineTooLong, 0},
      {line31 + std::string(30, 'h') + "\r\n\r\n", State::TooLarge, 0},
      {line31 + std::string(29, 'h') + "\r\n\r\n", State::Complete, 64},
      {line31 + std::string(33, 'h'), State::TooLarge, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.received);
    const HeaderBlock block = findHeaderBlock(c.received, limits);
    EXPECT_EQ(block.state, c.state);
    if (c.state == State::Complete) {
      EXPECT_EQ(block.length, c.length);
    }
  }
}

TEST(HeaderBlock, OnlyGetAndHeadLeaveTheConnectionOpenForMore) {
  EXPECT_TRUE(allowsNextRequest("GET / HTTP/1.1\r\n\r\n"));
  EXPECT_TRUE(allowsNextRequest("HEAD /a HTTP/1.1\r\n\r\n"));
  for (const char* other : {"POST / HTTP/1.1\r\n\r\n", "GETX / HTTP/1.1\r\n\r\n", "get / HTTP/1.1\r\n\r\n", ""}) {
    EXPECT_FALSE(allowsNextRequest(other)) << other;
  }
}

}  // namespace
}  // namespace starsail::server
