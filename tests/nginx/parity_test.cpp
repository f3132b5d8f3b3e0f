// nginx with the generated site beside starsail-server, both over the same folder and keys file
// with the same public address: the resolver's redirects and refusals, the digest sidecars, the
// catalogue files and the byte ranges must come out the same.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/nginx/loopback_server.h"
#include "tests/support/temp_folder.h"

namespace starsail::nginx::testing {
namespace {

using starsail::testing::TempFolder;

// Neither server listens here. Both are given the same public address so that their Location
// headers can be compared whole, although their real ports differ.
constexpr std::string_view publicUrl = "http://mirror.example:8080/starsail";
// The order matters: the sidecar test picks the name with the backslash as element 2.
const std::vector<std::string> sidecarTargets = {"/images/Win7_x64.GHO.sha256",
                                                 "/images/Win7%20%E6%97%97%E8%88%B0%E7%89%88%20x64.GHO.sha256",
                                                 "/images/back%5Cslash.GHO.sha256"};

std::string patternBytes(std::size_t size) {
  std::string bytes(size, '\0');
  // Each byte depends only on its position, and the cast keeps the low eight bits: 1 * 7919 >> 5
  // is 247, and 2 * 7919 >> 5 is 494, kept as 238. Neighbouring bytes differ, so a range that is
  // off by one shows up in the body.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919) >> 5);
  return bytes;
}

// The set-up is done by the member initialisers, which run in the order of declaration: folder,
// image, files, keys, starsail-server, its sidecars, then nginx. Moving a member changes what the
// servers find on disk. GoogleTest builds a new fixture for each test, so each one starts both
// servers.
class NginxParity : public ::testing::Test {
 protected:
  // The server's own sidecars, read before the generator writes files of its own beside them.
  static std::map<std::string, HttpAnswer> computedSidecars(const LoopbackServer& server) {
    std::map<std::string, HttpAnswer> answers;
    for (const auto& target : sidecarTargets) answers[target] = server.get(target);
    return answers;
  }
  // Called while the fixture is still being built, so temp and keys must stay declared above the
  // servers.
  std::vector<std::string> options() const {
    return {"--root", (temp.path() / "root").string(), "--keys", keys.string(), "--public-url", std::string(publicUrl)};
  }

  // Declared first and so destroyed last, after both servers have ended.
  TempFolder temp;
  // The byte range cases count on this size: the last byte is number 2999999.
  const std::string image = patternBytes(3'000'000);
  const std::filesystem::path files[6] = {
      temp.write("root/images/Win7_x64.GHO", image),
      temp.write("root/images/Win7 旗舰版 x64.GHO", "seven"),
      temp.write("root/images/back\\slash.GHO", "a name sha256sum would escape"),
      temp.write("root/Daruze/starsail/systemlist.txt", "\xC6\xEC\xBD\xA2\xB0\xE6|x|y"),
      temp.write("root/.gitignore", "images/\n"),
      temp.write("outside.GHO", "outside the root"),
  };
  // "gone" names a file that does not exist. "escape" leads to outside.GHO, which does exist above
  // the root, so its 404 comes from the path being refused and not from a missing file.
  const std::filesystem::path keys = temp.write("keys.txt",
                                                "win7-x64\timages/Win7_x64.GHO\n"
                                                "旗舰版\timages/Win7 旗舰版 x64.GHO\n"
                                                "a&b+c d/中\timages/Win7_x64.GHO\n"
                                                "x.undefined.y\timages/Win7_x64.GHO\n"
                                                "Win7\timages/Win7_x64.GHO\n"
                                                "win7\timages/Win7 旗舰版 x64.GHO\n"
                                                "back\timages/back\\slash.GHO\n"
                                                "gone\timages/missing.GHO\n"
                                                "escape\timages/../../outside.GHO\n");
  const LoopbackServer starsail{starsailServerProgram, options()};
  // Must stay between the two servers: once nginx is started, the generator's sidecar files lie in
  // the same folder, and starsail-server's answers would no longer be sure to be its own.
  const std::map<std::string, HttpAnswer> starsailSidecars = computedSidecars(starsail);
  const LoopbackServer nginx{nginxProgram, options()};
};

TEST_F(NginxParity, TheResolverAnswersEveryRequestAsStarsailServerDoes) {
  // The key ends at the last ".undefined." of u: x.undefined.y.undefined.abc asks for the listed
  // key x.undefined.y. A value without that mark is a bad request, 400, while a well-formed one
  // whose key or image is not found is 404.
  const struct {
    std::string target;
    int status;
  } cases[] = {
      {"/v/down.php?u=win7-x64.undefined.abc", 302},
      {"/v/down.php?u=%77in7%2dx64.undefined.abc", 302},  // escapes a client need not use
      {"/v/down.php?u=%E6%97%97%E8%88%B0%E7%89%88.undefined.xyz", 302},
      // The key in code page 936, percent-encoded either way and as raw bytes.
      {"/v/down.php?u=%C6%EC%BD%A2%B0%E6.undefined.xyz", 302},
      {"/v/down.php?u=%c6%ec%bd%a2%b0%e6.undefined.xyz", 302},
      {"/v/down.php?u=\xC6\xEC\xBD\xA2\xB0\xE6.undefined.xyz", 302},
      {"/v/down.php?u=a%26b%2Bc%20d%2F%E4%B8%AD.undefined.qrs", 302},
      {"/v/down.php?u=x.undefined.y.undefined.abc", 302},
      {"/v/down.php?x=1&u=win7-x64.undefined.abc&y=2", 302},
      {"/v/down.php?u=back.undefined.abc", 302},
      // Keys that differ only in letter case are two keys; a third spelling is none.
      {"/v/down.php?u=Win7.undefined.abc", 302},
      {"/v/down.php?u=win7.undefined.abc", 302},
      {"/v/down.php?u=WIN7.undefined.abc", 404},
      {"/v/down.php?u=win7-x64x.undefined.abc", 404},
      {"/v/down.php?u=gone.undefined.abc", 404},
      {"/v/down.php?u=escape.undefined.abc", 404},
      {"/v/down.php?u=win7-x64", 400},
      {"/v/down.php", 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const HttpAnswer expected = starsail.get(c.target);
    const HttpAnswer answer = nginx.get(c.target);
    // The reference server is held to the table first; if it differs the test stops, since
    // comparing nginx with a wrong answer would tell nothing.
    ASSERT_EQ(expected.status, c.status);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.header("Location"), expected.header("Location"));
    if (c.status == 302) {
      // Equal headers alone would not show that the redirect names the public address, so its
      // start is checked as well.
      EXPECT_TRUE(answer.header("Location").starts_with(std::string(publicUrl) + "/images/"));
    }
  }
}

TEST_F(NginxParity, SidecarsAndCatalogueFilesComeOutAsStarsailServerSendsThem) {
  for (const auto& [target, expected] : starsailSidecars) {
    SCOPED_TRACE(target);
    ASSERT_EQ(expected.status, 200);
    const HttpAnswer answer = nginx.get(target);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, expected.body);
    EXPECT_EQ(answer.header("Content-Type"), "text/plain; charset=utf-8");
  }
  // The sidecar of the backslash name must not contain the file name, so no escaping of it can
  // arise. Checking one server is enough, as the loop above has compared the bodies.
  EXPECT_EQ(starsailSidecars.at(sidecarTargets[2]).body.find("slash"), std::string::npos);

  const struct {
    std::string method, target;
    int status;
    std::string contentType;  // of an answer with a body worth comparing
  } cases[] = {
      {"GET", "/Daruze/starsail/systemlist.txt", 200, "text/plain; charset=gbk"},
      {"HEAD", "/images/Win7_x64.GHO", 200, ""},
      {"GET", "/.gitignore", 404, ""},
      {"GET", "/images/missing.GHO", 404, ""},
      {"POST", "/images/Win7_x64.GHO", 405, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method + " " + c.target);
    // Sent through request() because LoopbackServer offers only GET and HEAD, and the table also
    // has a POST.
    const HttpAnswer expected = server::testing::request(starsail.port(), c.method, c.target);
    const HttpAnswer answer = server::testing::request(nginx.port(), c.method, c.target);
    ASSERT_EQ(expected.status, c.status);
    EXPECT_EQ(answer.status, c.status);
    // For refusals only the status must agree; the two servers may word their error pages
    // differently.
    if (c.status != 200) continue;
    EXPECT_EQ(answer.header("Content-Length"), expected.header("Content-Length"));
    EXPECT_EQ(answer.body, expected.body);
    if (!c.contentType.empty()) {
      // Compared with the table and not with the other server's answer; an empty entry skips the
      // check.
      EXPECT_EQ(answer.header("Content-Type"), c.contentType);
    }
  }
}

TEST_F(NginxParity, ByteRangesAndIfRangeAreAnsweredAsStarsailServerAnswersThem) {
  const std::string target = "/images/Win7_x64.GHO";
  // With 3000000 bytes, "bytes=-5" is 2999995 to 2999999, and "bytes=2999990-4000000" is cut to
  // the same ten bytes as "bytes=2999990-". "bytes=3000000-" begins just past the end, hence 416.
  const struct {
    std::string range;
    int status;
  } cases[] = {
      {"bytes=10-19", 206},
      {"bytes=0-0", 206},
      {"bytes=-5", 206},
      {"bytes=2999990-", 206},
      {"bytes=2999990-4000000", 206},
      {"bytes=3000000-", 416},
      {"bytes=10-19,30-40", 200},  // several ranges: the whole file, not a multipart body
      {"items=0-5", 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range);
    // The text goes into the request as header lines, so it has to bring its own line ending.
    const std::string header = "Range: " + c.range + "\r\n";
    const HttpAnswer expected = starsail.get(target, header);
    const HttpAnswer answer = nginx.get(target, header);
    ASSERT_EQ(expected.status, c.status);
    EXPECT_EQ(answer.status, c.status);
    // Compared for every status, so a 416 and a whole-file answer must agree on this header too.
    EXPECT_EQ(answer.header("Content-Range"), expected.header("Content-Range"));
    if (c.status != 416) {
      EXPECT_EQ(answer.body, expected.body);
    }
  }

  // A resumed download names the version it holds: the same one gets the range, another one
  // (the file was replaced) the whole file.
  for (const LoopbackServer* server : {&starsail, &nginx}) {
    SCOPED_TRACE(server == &nginx ? "nginx" : "starsail-server");
    // Each server is asked for its own ETag, because the two need not form it alike; only the
    // behaviour has to match.
    const std::string etag = server->head(target).header("ETag");
    ASSERT_FALSE(etag.empty());
    const HttpAnswer same = server->get(target, "Range: bytes=100-199\r\nIf-Range: " + etag + "\r\n");
    EXPECT_EQ(same.status, 206);
    // Both ends of a byte range are included, so 100-199 is 100 bytes starting at offset 100.
    EXPECT_EQ(same.body, image.substr(100, 100));
    // The quotes belong to the ETag syntax: this is a well-formed tag that simply names another
    // version.
    const HttpAnswer other = server->get(target, "Range: bytes=100-199\r\nIf-Range: \"another\"\r\n");
    EXPECT_EQ(other.status, 200);
    EXPECT_EQ(other.body.size(), image.size());
  }
}

}  // namespace
}  // namespace starsail::nginx::testing
