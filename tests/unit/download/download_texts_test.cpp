/*
 * Checks the small functions that turn raw numbers and server answers into the texts, names and
 * paths of a download. They are called directly, without a page, an engine or a network. Only the
 * remaining time carries state from one call to the next, so the order of the calls matters there;
 * the other checks stand alone.
 */
#include <gtest/gtest.h>

#include "download/download_formats.h"
#include "download/random_text.h"
#include "download/remaining_time.h"
#include "download/resolver_answer.h"
#include "download/task_state_text.h"

namespace starsail {
namespace {

TEST(DownloadFormats, FiguresAsThePageShowsThem) {
  EXPECT_EQ(speedText(1500000), "1464 KB/S");
  EXPECT_EQ(speedText(1023), "0 KB/S");
  EXPECT_EQ(percentText(0.4567f), "45.67 %");
  EXPECT_EQ(percentText(0.5f), "50.00 %");
  EXPECT_EQ(percentText(1.0f), "100.00 %");
  EXPECT_EQ(megabytesText(4294967296), "4096.00 MB");
  EXPECT_EQ(megabytesText(1536 * 1024), "1.50 MB");
  EXPECT_EQ(barPosition(0.4567f), 45);
  EXPECT_EQ(barPosition(0.999f), 99);
  EXPECT_EQ(barPosition(1.0f), 100);
  // One format for every speed; a fast link in MB/S.
  EXPECT_EQ(speedText(0), "0 KB/S");
  EXPECT_EQ(speedText(9999 * 1024), "9999 KB/S");
  EXPECT_EQ(speedText(10000 * 1024), "9.77 MB/S");
  EXPECT_EQ(speedText(23761920), "22.66 MB/S");
  EXPECT_EQ(durationText(0), "0:00");
  EXPECT_EQ(durationText(192), "3:12");
  EXPECT_EQ(durationText(3599), "59:59");
  EXPECT_EQ(durationText(3723), "1:02:03");
}

TEST(RemainingTime, ToldOnlyOnceTheSpeedIsSteady) {
  RemainingTime remaining;
  const std::int64_t total = 600LL << 20;
  // The first three ticks only gather evidence of a steady speed; the fourth gives a figure. 600
  // MB at 1 MB per second is 10:00, and with 540 MB done the last 60 MB take 1:00.
  for (int tick = 1; tick <= 3; ++tick) EXPECT_EQ(remaining.update(total, 0, 1 << 20), "") << tick;
  EXPECT_EQ(remaining.update(total, 0, 1 << 20), "剩余时间：10:00");
  EXPECT_EQ(remaining.update(total, 540LL << 20, 1 << 20), "剩余时间：1:00");
  // A burst ten times as fast is no steady speed yet.
  EXPECT_EQ(remaining.update(total, 540LL << 20, 10 << 20), "");
  // Nothing moves: the next figure waits for four steady ticks again.
  EXPECT_EQ(remaining.update(total, 540LL << 20, 0), "");
  for (int tick = 1; tick <= 3; ++tick) EXPECT_EQ(remaining.update(total, 540LL << 20, 2 << 20), "") << tick;
  // The remaining 60 MB at 2 MB per second take 30 seconds.
  EXPECT_EQ(remaining.update(total, 540LL << 20, 2 << 20), "剩余时间：0:30");
}

// State 1 reads as cancelled with fail code 0 and as failed with any other code tried here. States
// without a text, such as 0 and 7, give no value, which a caller can tell apart from an empty
// text.
TEST(TaskStateText, TheStateTable) {
  struct Case {
    int stat, failCode;
    std::optional<std::string> text;
  } cases[] = {{4, 0, "下载完毕"}, {3, 0, "下载中"},   {2, 0, "已暂停"},      {5, 0, "发送请求"},
               {6, 0, "结束请求"}, {1, 0, "已取消"}, {1, 2, "下载失败"}, {0, 0, std::nullopt},
               {7, 0, std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(taskStateText(c.stat, c.failCode), c.text) << c.stat << "/" << c.failCode;
  EXPECT_EQ(failReasonText(503), "服务器返回错误 503");
  // A code without its own wording must still show its number.
  EXPECT_NE(failReasonText(99).find("99"), std::string::npos);
}

TEST(RandomText, LettersOfTheAskedCase) {
  for (int letterCase : {0, 1, 2}) {
    const std::string letters = randomLetters(200, letterCase);
    ASSERT_EQ(letters.size(), 200u);
    for (char c : letters) {
      const bool lower = c >= 'a' && c <= 'z', upper = c >= 'A' && c <= 'Z';
      // Case 0 asks for lower letters, 1 for upper ones, and 2 allows both.
      EXPECT_TRUE(letterCase == 0 ? lower : letterCase == 1 ? upper : lower || upper) << letterCase << c;
    }
  }
  // A reversed range gives 0, which lies outside both bounds here, so callers must pass the lower
  // bound first.
  EXPECT_EQ(randomInRange(5, 4), 0);
  EXPECT_EQ(randomInRange(3, 3), 3);
  for (int i = 0; i < 100; ++i) {
    // Both ends belong to the range, including negative ones.
    const int n = randomInRange(-2, 2);
    EXPECT_TRUE(n >= -2 && n <= 2) << n;
  }
}

TEST(ResolverAnswer, ImagePathHasOneBackslash) {
  EXPECT_EQ(imagePathOf("D:\\", "a.GHO"), "D:\\a.GHO");
  EXPECT_EQ(imagePathOf("D:\\Images", "a.GHO"), "D:\\Images\\a.GHO");
  EXPECT_EQ(imagePathOf("", "a.GHO"), "a.GHO");
}

TEST(ResolverAnswer, PlainFileNames) {
  // Path parts and drive prefixes are cut off and control characters dropped. Device names in
  // either letter case, and names ending in a dot or blank, come back empty, which means refused.
  // lpt0 is not treated as a device.
  struct Case {
    const char* name;
    const char* plain;
  } cases[] = {{"Win7.GHO", "Win7.GHO"}, {"..", ""},          {"a/b\\c.GHO", "c.GHO"}, {"D:x.GHO", "x.GHO"},
               {"CON.GHO", ""},          {"com1", ""},        {"name. . ", ""},         {"\x01tab\t.GHO", "tab.GHO"},
               {"", ""},                 {"lpt0.GHO", "lpt0.GHO"}};
  for (const Case& c : cases) EXPECT_EQ(plainFileName(c.name), c.plain) << c.name;
}

TEST(ResolverAnswer, StatusAndAnnouncedLength) {
  EXPECT_EQ(responseStatus("HTTP/1.1 206 Partial Content\r\nX: y\r\n\r\n"), 206);
  EXPECT_EQ(responseStatus(""), 0);
  // The header's name matches in any letter case, blanks around the number are ignored, and the
  // length may exceed 32 bits. A longer header name that merely ends the same way, or a number
  // with trailing text, gives no value.
  EXPECT_EQ(contentLengthOf("HTTP/1.1 200 OK\r\ncontent-length:  4294967296 \r\n\r\n"), 4294967296u);
  EXPECT_EQ(contentLengthOf("HTTP/1.1 200 OK\r\nX-Content-Length: 5\r\n\r\n"), std::nullopt);
  EXPECT_EQ(contentLengthOf("HTTP/1.1 200 OK\r\nContent-Length: 5x\r\n\r\n"), std::nullopt);
}

}  // namespace
}  // namespace starsail
