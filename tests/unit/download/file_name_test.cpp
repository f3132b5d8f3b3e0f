#include <gtest/gtest.h>

#include <filesystem>

#include "download/image_resolution.h"
#include "download/image_digest.h"
#include "download/resolver_answer.h"
#include "state/settings.h"
#include "tests/fakes/fake_machine.h"
#include "tests/unit/download/download_page_fixture.h"
#include "tests/fakes/headless_kit.h"

namespace starsail::test {
namespace {

// Windows opens a device for any of these, whatever follows the name: none may name the image.
TEST(ServerFileName, DevicesAndNamesWindowsWouldChangeAreRefused) {
  struct Case {
    const char* name;
    const char* plain;
  } cases[] = {
      {"NUL .gho", ""},
      {"nul.gho", ""},
      {"NUL", ""},
      {"CON.tar.gz", ""},
      {"prn  .  x", ""},
      {"Aux", ""},
      {"com1.txt", ""},
      {"COM9 .GHO", ""},
      {"lpt1", ""},
      {"LPT5.gho", ""},
      {"CONIN$", ""},
      {"conout$.gho", ""},
      {"COM\xC2\xB9.gho", ""},  // COM¹
      {"LPT\xC2\xB3", ""},      // LPT³
      {"win7.gho.", ""},
      {"win7.gho ", ""},
      {"win7.gho. .", ""},
      {"..", ""},
      {".", ""},
      {"dir\\NUL .gho", ""},
      {"COM10.gho", "COM10.gho"},
      {"COM0.gho", "COM0.gho"},
      {"NULL.gho", "NULL.gho"},
      {"CONSOLE.gho", "CONSOLE.gho"},
      {"lpt.gho", "lpt.gho"},
      {"a.con", "a.con"},
      {"Win7 x64.GHO", "Win7 x64.GHO"},
      {"..\\..\\Windows\\evil.GHO", "evil.GHO"},
  };
  for (const Case& c : cases) EXPECT_EQ(plainFileName(c.name), c.plain) << c.name;
}

TEST_F(DownloadPageTest, ADeviceNameFromTheResolverIsAFailure) {
  location = "http://img.example/i.GHO?fname=NUL%20.gho&size=3";
  startAndResolve();
  ASSERT_EQ(fake::kit().boxes.size(), 1u);
  EXPECT_EQ(fake::kit().boxes[0].text, resolveFailedText);
  EXPECT_TRUE(engine->calls.empty());
  EXPECT_TRUE(handOvers.empty());
}

// Something of the image's name that is not a regular file is no image that is already there.
TEST_F(DownloadPageTest, AFolderOfTheImagesNameIsNotOffered) {
  std::filesystem::create_directories(fake::hostPath("D:\\Win7 x64.GHO"));
  startAndResolve();
  EXPECT_TRUE(fake::kit().boxes.empty());
  EXPECT_TRUE(handOvers.empty());
  EXPECT_EQ(engine->calls, (std::vector<std::string>{"create 1", "start 1"}));
}

}  // namespace
}  // namespace starsail::test

namespace starsail::test {
namespace {

// A resolver whose Location points to itself: the image's HEAD and its sidecar each stop after
// five redirects, and the page ends with its message instead of "正在获取链接..." for ever.
TEST_F(DownloadPageTest, ARedirectLoopEndsWithTheMessage) {
  const std::string self = settings().resolverBaseUrl + "/v/down.php?u=self";
  location = self + "&fname=Win7.GHO&x=1";
  resolverHeaders = "HTTP/1.1 302 Found\r\nLocation: " + location + "\r\n\r\n";
  const std::string sidecar = sidecarUrl(location);
  fake::machine().httpResponses[sidecar] = [sidecar](const std::string&) {
    return HttpAnswer{HttpFailure::none, 302, sidecar, ""};
  };
  fake::kit().answers = {2};
  startAndResolve();
  EXPECT_EQ(fake::machine().httpExchanges.size(), std::size_t(1 + 1 + httpRedirectLimit));
  EXPECT_EQ(fake::machine().httpRequests.size(), std::size_t(1 + httpRedirectLimit));
  ASSERT_EQ(fake::kit().boxes.size(), 1u);
  EXPECT_EQ(w.标签EX_状态.caption(), "校验值无效");
  EXPECT_TRUE(engine->calls.empty());
}

}  // namespace
}  // namespace starsail::test
