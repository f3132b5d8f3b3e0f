#include <gtest/gtest.h>

#include <filesystem>

#include "download/image_digest.h"
#include "platform/files.h"
#include "platform/kit/events.h"
#include "state/app_state.h"
#include "tests/fakes/fake_machine.h"
#include "tests/fakes/headless_kit.h"
#include "tests/unit/download/download_page_fixture.h"
#include "util/sha256.h"

namespace starsail::test {
namespace {

using Calls = std::vector<std::string>;

TEST(ImageDigest, ReadsTheSidecarFormats) {
  const std::string digest = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";
  struct Case {
    std::string text;
    std::optional<std::string> digest;
  } cases[] = {
      {digest, digest},
      {digest + "\n", digest},
      {digest + "  Win7 x64.GHO\n", digest},
      {digest + " *Win7 x64.GHO", digest},
      {"9F86D081884C7D659A2FEAA0C55AD015A3BF4F1B2B0B822CD15D6C15B0F00A08", digest},
      {digest.substr(1), std::nullopt},
      {digest + "0", std::nullopt},
      {"z" + digest.substr(1), std::nullopt},
      {"<html>not found</html>", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(digestOfSidecar(c.text), c.digest) << c.text;
  EXPECT_EQ(sidecarUrl("http://h:8080/images/a%20b.GHO?fname=a%20b.GHO&size=3"),
            "http://h:8080/images/a%20b.GHO.sha256?fname=a%20b.GHO&size=3");
}

TEST(ImageDigest, HashesAFileInPiecesWithProgress) {
  fake::resetMachine();
  std::string bytes;
  for (int i = 0; i < 9 * 1024 * 1024 + 17; ++i) bytes += char(i * 31 + i / 4096);
  ASSERT_TRUE(writeWholeFile("C:\\image.GHO", bytes));
  std::vector<std::uint64_t> done;
  EXPECT_EQ(fileSha256Hex("C:\\image.GHO", [&](std::uint64_t d, std::uint64_t total) {
              EXPECT_EQ(total, bytes.size());
              done.push_back(d);
            }),
            sha256Hex(bytes));
  ASSERT_GE(done.size(), 3u);
  EXPECT_EQ(done.back(), bytes.size());
  EXPECT_EQ(fileSha256Hex("C:\\missing.GHO"), std::nullopt);
}

class VerifiedDownloadTest : public DownloadPageTest {
 protected:
  void publish(const std::string& digestOf) {
    fake::machine().httpAnswers[sidecarUrl(location)] = [digest = sha256Hex(digestOf)](const std::string&) {
      return digest + "  Win7 x64.GHO\n";
    };
  }
  const std::string image = "the image bytes";
};

TEST_F(VerifiedDownloadTest, AMatchingImageIsHandedOverAfterTheCheck) {
  publish(image);
  startAndResolve();
  writeFile("D:\\Win7 x64.GHO", image);
  tick({3, 0, 15, 15, 1.0f, 0});  // 100 % but not complete: nothing is hashed or handed over yet
  EXPECT_TRUE(handOvers.empty());
  EXPECT_EQ(w.标签EX_状态.caption(), "下载中");
  tick({4, 0, 15, 15, 1.0f, 0});
  ASSERT_EQ(handOvers.size(), 1u);
  EXPECT_EQ(handOvers[0].imagePath, "D:\\Win7 x64.GHO");
  EXPECT_EQ(w.标签EX_状态.caption(), "校验通过");
  EXPECT_EQ(w.进度条EX_下载进度.value(), 100);
  tick({4, 0, 15, 15, 1.0f, 0});
  EXPECT_EQ(handOvers.size(), 1u);
}

TEST_F(VerifiedDownloadTest, AMismatchKeepsTheFileAndOffersADownloadAgain) {
  publish("other bytes");
  startAndResolve();
  writeFile("D:\\Win7 x64.GHO", image);
  fake::kit().answers = {1};
  tick({4, 0, 15, 15, 1.0f, 0});
  EXPECT_TRUE(handOvers.empty());
  ASSERT_EQ(fake::kit().boxes.size(), 1u);
  EXPECT_NE(fake::kit().boxes[0].text.find("校验失败"), std::string::npos);
  EXPECT_EQ(fake::kit().boxes[0].buttons, (Calls{"重新下载", "取消"}));
  EXPECT_EQ(*readWholeFile("D:\\Win7 x64.GHO"), image);
  EXPECT_EQ(engine->calls, (Calls{"create 1", "start 1", "create 2", "start 2"}));
  EXPECT_EQ(w.时钟1.value(), 500);

  fake::kit().answers = {2};
  tick({4, 0, 15, 15, 1.0f, 0});
  EXPECT_EQ(w.标签EX_状态.caption(), "校验失败");
  EXPECT_EQ(engine->calls.size(), 4u);
  EXPECT_TRUE(handOvers.empty());
}

TEST_F(VerifiedDownloadTest, AnImageAlreadyThereIsCheckedBeforeItIsOffered) {
  writeFile("D:\\Win7 x64.GHO", image);
  struct Case {
    std::string published;
    std::size_t handOvers;
  } cases[] = {{image, 1}, {"damaged", 0}};
  for (const Case& c : cases) {
    handOvers.clear();
    fake::kit().boxes.clear();
    fake::kit().answers = {1, 2};  // install; then, after a mismatch, no new download
    publish(c.published);
    startAndResolve();
    EXPECT_EQ(handOvers.size(), c.handOvers) << c.published;
    EXPECT_EQ(fake::kit().boxes.size(), c.handOvers ? 1u : 2u);
  }
  EXPECT_TRUE(engine->calls.empty());
}

TEST_F(VerifiedDownloadTest, WithoutASidecarTheImageIsNotHashed) {
  startAndResolve();
  tick({3, 0, 15, 15, 1.0f, 0});
  ASSERT_EQ(handOvers.size(), 1u);
  EXPECT_EQ(w.标签EX_状态.caption(), "下载中");
  EXPECT_EQ(fake::machine().httpRequests, (Calls{sidecarUrl(location)}));
}

}  // namespace
}  // namespace starsail::test
