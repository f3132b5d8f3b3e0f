// The download-link resolver over HTTP: the redirect a client reads the image address and the
// file name from, and the answers for keys it cannot resolve.

#include <gtest/gtest.h>

#include "percent_encoding.h"
#include "resolver.h"
#include "running_server.h"
#include "tests/support/temp_folder.h"

namespace starsail::server {
namespace {

using testing::RunningServer;
using starsail::testing::TempFolder;

// What the client takes from the raw response headers: the text between two markers.
std::string between(const std::string& text, std::string_view start, std::string_view end) {
  // Both markers must be there, otherwise the result is empty. The end marker is looked for only
  // after the start marker, so "fname=" and "&" on "?fname=a.GHO&size=5" give "a.GHO".
  const std::size_t from = text.find(start);
  if (from == std::string::npos) return {};
  const std::size_t begin = from + start.size();
  const std::size_t to = text.find(end, begin);
  return to == std::string::npos ? std::string{} : text.substr(begin, to - begin);
}

// Members are built in the order they are declared, so the images are on disk before the server
// starts. The two images differ in length, 2048 and 5 bytes, which lets the size in a link show
// which file was measured.
class ResolverHttpTest : public ::testing::Test {
 protected:
  TempFolder temp;
  const std::filesystem::path plain = temp.write("root/images/Win7_x64.GHO", std::string(2048, 'x'));
  const std::filesystem::path chinese = temp.write("root/images/Win7 旗舰版 x64.GHO", "seven");
  const std::filesystem::path outside = temp.write("outside.GHO", "outside");
  // Each line is a key, a tab and a path below the root. "gone" names a file that is not written,
  // while "escape" names one that exists but lies outside the root, so its refusal cannot come
  // from the file being absent.
  RunningServer server{temp.path() / "root",
                       "win7-x64\timages/Win7_x64.GHO\n"
                       "旗舰版\timages/Win7 旗舰版 x64.GHO\n"
                       "a&b+c d/中\timages/Win7_x64.GHO\n"
                       "x.undefined.y\timages/Win7_x64.GHO\n"
                       "gone\timages/missing.GHO\n"
                       "escape\timages/../../outside.GHO\n"};

  // The port is chosen when the server starts, so expected links have to be put together at run
  // time.
  std::string base() const { return "http://127.0.0.1:" + std::to_string(server.port()) + "/"; }
};

TEST_F(ResolverHttpTest, RedirectsToTheImageWithItsEncodedFileName) {
  // The fourth query decodes to the key "a&b+c d/中", whose characters would otherwise have a
  // meaning in a URL. The last one holds the marker twice: only the final ".undefined.abc" is cut
  // off, which leaves the key "x.undefined.y".
  const struct {
    const char* query;  // the "u" value as it travels, percent-encoded
    const char* path;
    const char* fname;
    const char* size;
  } cases[] = {
      {"win7-x64.undefined.abc", "images/Win7_x64.GHO", "Win7_x64.GHO", "2048"},
      {"%E6%97%97%E8%88%B0%E7%89%88.undefined.xyz", "images/Win7%20%E6%97%97%E8%88%B0%E7%89%88%20x64.GHO",
       "Win7%20%E6%97%97%E8%88%B0%E7%89%88%20x64.GHO", "5"},
      // The same key sent in code page 936, the encoding of the catalogue it came from.
      {"%C6%EC%BD%A2%B0%E6.undefined.xyz", "images/Win7%20%E6%97%97%E8%88%B0%E7%89%88%20x64.GHO",
       "Win7%20%E6%97%97%E8%88%B0%E7%89%88%20x64.GHO", "5"},
      {"a%26b%2Bc%20d%2F%E4%B8%AD.undefined.qrs", "images/Win7_x64.GHO", "Win7_x64.GHO", "2048"},
      {"x.undefined.y.undefined.abc", "images/Win7_x64.GHO", "Win7_x64.GHO", "2048"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    const auto answer = server.get(std::string("/v/down.php?u=") + c.query);
    EXPECT_EQ(answer.status, 302);
    const std::string location = base() + c.path + "?fname=" + c.fname + "&size=" + c.size;
    // Searches the raw block rather than calling header(), so the spelling "Location: " and the
    // end of the line are checked as well.
    EXPECT_NE(answer.headerBlock.find("Location: " + location + "\r\n"), std::string::npos)
        << answer.headerBlock;
    EXPECT_EQ(between(answer.headerBlock, "fname=", "&"), c.fname);
  }
}

TEST_F(ResolverHttpTest, TheFileNameDecodesToItsUtf8BytesAndTheAddressServesTheImage) {
  const auto answer = server.get("/v/down.php?u=%E6%97%97%E8%88%B0%E7%89%88.undefined.abc");
  EXPECT_EQ(percentDecode(between(answer.headerBlock, "fname=", "&")), "Win7 旗舰版 x64.GHO");

  const std::string address = between(answer.headerBlock, "Location: ", "\r\n");
  // Fatal on a mismatch, because the substr below relies on the address being at least as long as
  // the base.
  ASSERT_EQ(address.substr(0, base().size()), base());
  // The base ends in a slash, which is put back here. The fname and size query stays on the
  // target, so this also shows that it does not keep the image from being served.
  const auto image = server.get("/" + address.substr(base().size()));
  EXPECT_EQ(image.status, 200);
  EXPECT_EQ(image.body, "seven");
}

// The Host header is the client's to write: a link built from it would send the next client
// wherever the last one said.
TEST_F(ResolverHttpTest, LinksNameTheServersOwnAddressWhateverHostTheClientSends) {
  // Each value contains "Host:", so request() adds no header of its own. They cover another name
  // and port, a value with path and query characters, and an empty one.
  for (const char* host : {"Host: mirror.example:8080\r\n", "Host: evil.example/x?\r\n", "Host: \r\n"}) {
    const auto answer = server.get("/v/down.php?u=win7-x64.undefined.abc", host);
    EXPECT_EQ(answer.header("Location"), base() + "images/Win7_x64.GHO?fname=Win7_x64.GHO&size=2048") << host;
  }
}

TEST_F(ResolverHttpTest, LinksBeginWithThePublicUrlWhenOneIsGiven) {
  // A second server over the same folder with its own key table. The public URL has a path and no
  // trailing slash, so the expected link also shows that the path is kept and joined with one
  // slash.
  const RunningServer mirrored{temp.path() / "root", "win7-x64\timages/Win7 旗舰版 x64.GHO\n", {},
                               "https://cdn.example:8443/starsail"};
  const auto answer = mirrored.get("/v/down.php?u=win7-x64.undefined.abc");
  EXPECT_EQ(answer.header("Location"),
            "https://cdn.example:8443/starsail/images/Win7%20%E6%97%97%E8%88%B0%E7%89%88%20x64.GHO"
            "?fname=Win7%20%E6%97%97%E8%88%B0%E7%89%88%20x64.GHO&size=5");
}

TEST_F(ResolverHttpTest, RefusesWhatItCannotResolve) {
  // 404 is for a well-formed u value whose key leads to no image below the root; the match is
  // case-sensitive, as WIN7-X64 shows. 400 is for a u value that is absent, lacks the marker or
  // holds a broken escape such as "%2.".
  const struct {
    const char* target;
    int status;
  } cases[] = {
      {"/v/down.php?u=unknown.undefined.abc", 404},
      {"/v/down.php?u=WIN7-X64.undefined.abc", 404},
      {"/v/down.php?u=gone.undefined.abc", 404},
      {"/v/down.php?u=escape.undefined.abc", 404},
      {"/v/down.php?u=win7-x64", 400},
      {"/v/down.php?u=win7%2.undefined.abc", 400},
      {"/v/down.php?key=win7-x64.undefined.abc", 400},
      {"/v/down.php", 400},
  };
  for (const auto& c : cases) {
    const auto answer = server.get(c.target);
    EXPECT_EQ(answer.status, c.status) << c.target;
    // header() gives "" for a missing header, so a refusal carrying a link would fail here.
    EXPECT_EQ(answer.header("Location"), "") << c.target;
  }
}

// Calls the function directly, without a server. The cases show that "uu" is not taken for "u",
// that a marker with nothing before it gives an empty key, and that "+" stays a plus sign instead
// of becoming a space.
TEST(CatalogueKey, IsTheUParameterUpToItsLastUndefinedMarker) {
  const struct {
    const char* target;
    const char* key;
  } cases[] = {
      {"/v/down.php?u=win7.undefined.abc", "win7"},
      {"/v/down.php?a=1&u=win7.undefined.abc&b=2", "win7"},
      {"/v/down.php?uu=x&u=k.undefined.abc", "k"},
      {"/v/down.php?u=.undefined.abc", ""},
      {"/v/down.php?u=a+b.undefined.abc", "a+b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(catalogueKeyOf(c.target), c.key) << c.target;
  }
}

}  // namespace
}  // namespace starsail::server
