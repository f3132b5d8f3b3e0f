#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "download/image_digest.h"
#include "download/page/download_session.h"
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
      {digest + "  a.GHO\n" + digest + "  b.GHO\n", std::nullopt},  // two digests
      {digest + " " + digest, std::nullopt},
      {digest + "  a.GHO\nextra", std::nullopt},
      {digest + "  *", std::nullopt},
      {"<html>" + digest + "</html>", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(digestOfSidecar(c.text), c.digest) << c.text;
  EXPECT_EQ(sidecarUrl("http://h:8080/images/a%20b.GHO?fname=a%20b.GHO&size=3"),
            "http://h:8080/images/a%20b.GHO.sha256?fname=a%20b.GHO&size=3");
}

TEST(ImageDigest, OnlyAMissingSidecarIsNoDigest) {
  const std::string digest = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";
  using Kind = PublishedDigest::Kind;
  struct Case {
    const char* what;
    HttpAnswer answer;
    Kind kind;
  } cases[] = {
      {"one digest", {HttpFailure::none, 200, {}, digest + "  Win7.GHO\n"}, Kind::digest},
      {"not found", {HttpFailure::none, 404, {}, "<html>404</html>"}, Kind::none},
      {"gone", {HttpFailure::none, 410, {}, ""}, Kind::none},
      {"an HTML page with 200", {HttpFailure::none, 200, {}, "<html><body>Welcome</body></html>"}, Kind::unreadable},
      {"65 digits", {HttpFailure::none, 200, {}, digest + "0"}, Kind::unreadable},
      {"two digests", {HttpFailure::none, 200, {}, digest + "  a\n" + digest + "  b\n"}, Kind::unreadable},
      {"an empty 200", {HttpFailure::none, 200, {}, ""}, Kind::unreadable},
      {"a digest under 500", {HttpFailure::none, 500, {}, digest}, Kind::unreadable},
      {"a digest under 302", {HttpFailure::none, 302, "http://x/", digest}, Kind::unreadable},
      {"no answer", {HttpFailure::unreachable}, Kind::unreadable},
      {"a silent server", {HttpFailure::timedOut}, Kind::unreadable},
      {"a huge answer", {HttpFailure::tooLarge, 200}, Kind::unreadable},
      {"a redirect loop", {HttpFailure::tooManyRedirects, 302}, Kind::unreadable},
  };
  for (const Case& c : cases) {
    const PublishedDigest published = publishedDigestOf(c.answer);
    EXPECT_EQ(published.kind, c.kind) << c.what;
    EXPECT_EQ(published.digest, c.kind == Kind::digest ? digest : "") << c.what;
    EXPECT_FALSE(published.reading.empty()) << c.what;
  }
  // The log shows what was read, control bytes escaped.
  EXPECT_EQ(publishedDigestOf({HttpFailure::none, 200, {}, "<p>\r\n"}).reading, "status 200, \"<p>\\r\\n\"");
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
    fake::machine().httpResponses.erase(sidecarUrl(location));
    fake::machine().httpAnswers[sidecarUrl(location)] = [digest = sha256Hex(digestOf)](const std::string&) {
      return digest + "  Win7 x64.GHO\n";
    };
  }
  void publishText(const std::string& text) {
    fake::machine().httpResponses.erase(sidecarUrl(location));
    fake::machine().httpAnswers[sidecarUrl(location)] = [text](const std::string&) { return text; };
  }
  const std::string image = "the image bytes";
};

const char* const refusedDigestText =
    "服务器提供的校验值无法识别，无法确认镜像是否完好，不能用于安装系统。\r\n是否重新下载？";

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

// The engine hashed the file while it downloaded: its digest decides at once, and the file is
// not read again (here it is not even there, so a reading would fail).
TEST_F(VerifiedDownloadTest, TheDigestComputedWhileDownloadingDecidesWithoutReadingTheFile) {
  struct Case {
    std::string hashedBytes;
    std::string status;
    std::size_t handOvers;
  } cases[] = {{image, "校验通过", 1}, {"other bytes", "校验失败", 0}};
  for (const Case& c : cases) {
    handOvers.clear();
    fake::kit().answers = {2};
    publish(image);
    startAndResolve();
    engine->sha256[engine->nextTask - 1] = sha256Hex(c.hashedBytes);
    tick({3, 0, 15, 15, 1.0f, 0});  // not complete: the engine's digest is not asked for
    EXPECT_TRUE(handOvers.empty());
    tick({4, 0, 15, 15, 1.0f, 0});
    EXPECT_EQ(w.标签EX_状态.caption(), c.status) << c.hashedBytes;
    EXPECT_EQ(handOvers.size(), c.handOvers) << c.hashedBytes;
  }
  const auto log = logLines();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
    return line.find("computed while it downloaded") != std::string::npos;
  }));
  EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const std::string& line) {
    return line.find("sha256 check of") != std::string::npos;
  }));
}

// An engine without the digest (an older one, or a download stopped while it hashed): the
// page reads the whole file, as before.
TEST_F(VerifiedDownloadTest, WithoutTheEnginesDigestTheWholeFileIsRead) {
  publish(image);
  startAndResolve();
  writeFile("D:\\Win7 x64.GHO", image);
  tick({4, 0, 15, 15, 1.0f, 0});
  ASSERT_EQ(handOvers.size(), 1u);
  EXPECT_EQ(w.标签EX_状态.caption(), "校验通过");
  const auto log = logLines();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
    return line.find("sha256 check of") != std::string::npos;
  }));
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

// The bar and the percentage show the check, not the download's 100 %: a file that cannot be
// read leaves them where the check started.
TEST_F(VerifiedDownloadTest, TheCheckShowsItsOwnProgress) {
  publish(image);
  startAndResolve();
  fake::kit().answers = {2};
  tick({4, 0, 15, 15, 1.0f, 0});  // complete, but the file is not there to read
  EXPECT_EQ(w.标签EX_状态.caption(), "校验失败");
  EXPECT_EQ(w.标签EX_下载进度.caption(), "0.00 %");
  EXPECT_EQ(w.进度条EX_下载进度.value(), 0);
  EXPECT_TRUE(handOvers.empty());
}

TEST_F(VerifiedDownloadTest, AnImageAlreadyThereIsCheckedBeforeItIsOffered) {
  imageSize = image.size();
  writeFile("D:\\Win7 x64.GHO", image);
  // A matching image is hashed, then offered; a damaged one is never offered.
  struct Case {
    std::string published;
    int answer;  // install; or, after a mismatch, no new download
    std::vector<std::string> titles;
    std::size_t handOvers;
  } cases[] = {{image, 1, {"提示"}, 1}, {"damaged", 2, {"温馨提示"}, 0}};
  for (const Case& c : cases) {
    handOvers.clear();
    fake::kit().boxes.clear();
    fake::kit().answers = {c.answer};
    publish(c.published);
    startAndResolve();
    EXPECT_EQ(handOvers.size(), c.handOvers) << c.published;
    Calls titles;
    for (const auto& box : fake::kit().boxes) titles.push_back(box.title);
    EXPECT_EQ(titles, c.titles) << c.published;
  }
  EXPECT_EQ(fake::kit().boxes[0].text, "镜像文件校验失败，文件可能已损坏，不能用于安装系统。\r\n是否重新下载？");
  EXPECT_EQ(w.标签EX_状态.caption(), "校验失败");
  EXPECT_TRUE(engine->calls.empty());
}

TEST_F(VerifiedDownloadTest, WithoutASidecarTheImageGoesOnUncheckedAndSaysSo) {
  startAndResolve();
  tick({3, 0, 15, 15, 1.0f, 0});
  ASSERT_EQ(handOvers.size(), 1u);
  EXPECT_EQ(w.标签EX_状态.caption(), "未校验");
  EXPECT_EQ(handOvers[0].note, "注意：服务器没有提供校验值，此镜像未经校验。");
  EXPECT_EQ(fake::machine().httpRequests, (Calls{sidecarUrl(location)}));
  const auto log = logLines();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
    return line.find("the digest read: status 404") != std::string::npos;
  }));
}

// Anything but one digest or a missing sidecar: nothing is downloaded or offered, the page says
// why, and "重新下载" asks the server again for the same system.
TEST_F(VerifiedDownloadTest, AnUnreadableDigestIsRefusedBeforeTheDownload) {
  writeFile("D:\\Win7 x64.GHO", image);  // even an image already there is not offered
  imageSize = image.size();
  const std::string garbage = "<html><body>Welcome to our mirror</body></html>";
  publishText(garbage);
  fake::kit().answers = {1, 2};  // ask again; then give up
  startAndResolve();
  fake::joinThreads();
  ASSERT_EQ(fake::kit().boxes.size(), 2u);
  for (const auto& box : fake::kit().boxes) {
    EXPECT_EQ(box.text, refusedDigestText);
    EXPECT_EQ(box.buttons, (Calls{"重新下载", "取消"}));
  }
  EXPECT_EQ(w.标签EX_状态.caption(), "校验值无效");
  EXPECT_TRUE(handOvers.empty());
  EXPECT_TRUE(engine->calls.empty());
  // Asked twice, both times for the system the user chose.
  std::size_t resolverCalls = 0;
  for (const auto& request : fake::machine().httpExchanges) {
    if (!request.path.starts_with("/v/down.php?u=win7-x64.undefined.")) continue;
    ++resolverCalls;
  }
  EXPECT_EQ(resolverCalls, 2u);
  const auto log = logLines();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& line) {
    return line.find("image refused") != std::string::npos && line.find(garbage) != std::string::npos;
  }));
}

TEST_F(VerifiedDownloadTest, AnUnreadableDigestIsNeverHandedOverAfterADownload) {
  startAndResolve();  // no sidecar yet: the download starts
  // The session learnt of an unreadable digest (as a later answer would say): the finished
  // download is refused, never handed over.
  downloadSession().resolution.digest = {PublishedDigest::Kind::unreadable, "", "status 200, \"<html>\""};
  fake::kit().answers = {2};
  writeFile("D:\\Win7 x64.GHO", image);
  tick({4, 0, 15, 15, 1.0f, 0});
  EXPECT_TRUE(handOvers.empty());
  ASSERT_EQ(fake::kit().boxes.size(), 1u);
  EXPECT_EQ(fake::kit().boxes[0].text, refusedDigestText);
}

// A file in the folder that is shorter than the server announces is never offered; the page
// says why and offers to download it again.
TEST_F(VerifiedDownloadTest, AnImageShortOfItsAnnouncedSizeIsNotOffered) {
  struct Case {
    const char* what;
    std::optional<std::uint64_t> announced;
    bool digest;
    std::string status;
    std::size_t handOvers;
  } cases[] = {
      {"short, no digest", 4096, false, "文件不完整", 0},
      {"short, with its digest", 4096, true, "文件不完整", 0},
      {"no size, no digest", std::nullopt, false, "大小未知", 0},
      {"no size, matching digest", std::nullopt, true, "校验通过", 1},
      {"whole, no digest", 15, false, "未校验", 1},
  };
  writeFile("D:\\Win7 x64.GHO", image);  // 15 bytes
  for (const Case& c : cases) {
    handOvers.clear();
    fake::kit().boxes.clear();
    engine->calls.clear();
    fake::machine().httpAnswers.clear();
    fake::machine().httpResponses.clear();
    if (c.digest) publish(image);
    imageSize = c.announced;
    fake::kit().answers = {c.handOvers ? 1 : 2};  // install; or no new download
    startAndResolve();
    EXPECT_EQ(handOvers.size(), c.handOvers) << c.what;
    ASSERT_EQ(fake::kit().boxes.size(), 1u) << c.what;
    EXPECT_EQ(w.标签EX_状态.caption(), c.status) << c.what;
    if (c.handOvers) {
      EXPECT_EQ(fake::kit().boxes[0].text, "您选择的系统已经下载完成，点击确定开始安装系统。") << c.what;
    } else {
      EXPECT_NE(fake::kit().boxes[0].text.find("是否重新下载？"), std::string::npos) << c.what;
      EXPECT_EQ(fake::kit().boxes[0].buttons, (Calls{"重新下载", "取消"})) << c.what;
    }
    EXPECT_TRUE(std::none_of(engine->calls.begin(), engine->calls.end(),
                             [](const std::string& call) { return call.starts_with("create"); }))
        << c.what;
  }
  // "重新下载" fetches the file again.
  fake::kit().boxes.clear();
  imageSize = 3 * 1048576;
  fake::kit().answers = {1};
  fake::machine().httpAnswers.clear();
  fake::machine().httpResponses.clear();
  startAndResolve();
  EXPECT_NE(fake::kit().boxes.at(0).text.find("不完整（0.00 MB，应为 3.00 MB）"), std::string::npos);
  ASSERT_FALSE(engine->calls.empty());
  EXPECT_EQ(engine->calls.back().substr(0, 6), "start ");
  EXPECT_EQ(w.时钟1.value(), 500);
  EXPECT_EQ(w.标签EX_状态.caption(), "发送请求");
}

}  // namespace
}  // namespace starsail::test
