// The publisher's PE image: booted only once it matches the digest published beside it.
#include <gtest/gtest.h>

#include <filesystem>

#include "download/image_digest.h"
#include "modern/pe_image.h"
#include "tests/fakes/fake_machine.h"
#include "tests/support/handoff_fixture.h"

namespace starsail::test {
namespace {

using PeImageTest = HandOffTest;

const std::string url = "http://images.example/pe/boot.wim";
const std::string path = "D:\\StarSail\\modern\\boot.wim";
const std::string peBytes = "MSWIM the publisher's PE";

TEST_F(PeImageTest, ThePublishedDigestDecides) {
  writeFile("D:\\StarSail\\modern\\x", "");
  writeFile("C:\\pe.wim", peBytes);
  // Computed from a separate copy on C: with the same bytes, so the expected digest does not
  // depend on the file the download writes.
  const std::string good = *fileSha256Hex("C:\\pe.wim");
  struct Case {
    const char* what;
    std::function<HttpAnswer(const std::string&)> sidecar;
    std::string served;  // what the download writes; empty: the download fails
    bool ok;
    std::string noticePart;
    bool downloaded;  // the download was asked for
  } cases[] = {
      {"digest matches", [&](const std::string&) { return HttpAnswer{HttpFailure::none, 200, {}, good + "  boot.wim\n"}; },
       peBytes, true, "", true},
      {"digest wrong", [&](const std::string&) { return HttpAnswer{HttpFailure::none, 200, {}, std::string(64, 'b') + "\n"}; },
       peBytes, false, "PE镜像校验失败", true},
      {"no digest published", [](const std::string&) { return HttpAnswer{HttpFailure::none, 404, {}, "not found"}; },
       peBytes, false, "有效校验值", false},
      {"a page instead of a digest", [](const std::string&) { return HttpAnswer{HttpFailure::none, 200, {}, "<html>"}; },
       peBytes, false, "有效校验值", false},
      {"the download fails", [&](const std::string&) { return HttpAnswer{HttpFailure::none, 200, {}, good + "\n"}; },
       "", false, "PE镜像下载失败", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The digest is looked up at the image's address with ".sha256" added. The cases accept a bare
    // digest as well as one followed by two spaces and the file name.
    fake::machine().httpResponses[url + ".sha256"] = c.sidecar;
    bool asked = false;
    // The double holds references to `asked` and `c`, so it is installed anew in each turn. An
    // empty `served` makes it fail without writing a file.
    setPeImageDownload([&](const std::string& from, const std::string& to) {
      asked = true;
      EXPECT_EQ(from, url);
      if (c.served.empty()) return false;
      writeFile(to, c.served);
      return true;
    });
    const StepResult fetched = fetchPeImage(url, path);
    EXPECT_EQ(bool(fetched), c.ok);
    // The digest is fetched first: when there is no valid one, the download must not even start.
    EXPECT_EQ(asked, c.downloaded);
    // For the matching case `noticePart` is empty, which is found in any text, so the notice is
    // not constrained there.
    EXPECT_EQ(fetched.notice.find(c.noticePart) != std::string::npos, true) << fetched.notice;
    EXPECT_EQ(exists(path), c.ok);  // a refused image is not left behind
    if (c.ok) EXPECT_EQ(readFile(path), peBytes);
    // Clears the accepted image before the next case; removing a file that is not there does no
    // harm.
    std::filesystem::remove(fake::hostPath(path));
  }
  // The installed double outlives the loop and would keep references to variables that are gone,
  // so one without captures takes its place.
  setPeImageDownload([](const std::string&, const std::string&) { return false; });
}

}  // namespace
}  // namespace starsail::test
