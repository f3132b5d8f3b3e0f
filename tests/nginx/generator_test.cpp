// server/nginx/generate.py refuses input it cannot turn into a site, saying why, and writes
// nothing then.
#include <gtest/gtest.h>

#include "server_program.h"
#include "tests/support/temp_folder.h"

namespace starsail::nginx::testing {
namespace {

// Every case runs the generator in a fresh folder, so a file left by one case cannot be taken for
// the output of another.
TEST(NginxGenerator, BadInputIsRefusedWithTheReasonAndNothingWritten) {
  const struct {
    std::string keys;       // the keys file's text; "-" for no keys file
    std::string publicUrl;
    std::string root;       // below the test's folder
    std::string message;    // part of what it says
  } cases[] = {
      {"win7\n", "http://mirror.example", "root", "keys.txt, line 1: expected a key, a tab and an image path"},
      {"# list\na\timages/a.GHO\na\timages/b.GHO\n", "http://mirror.example", "root",
       "line 3: the key \"a\" is already listed"},
      {"a\t/etc/passwd\n", "http://mirror.example", "root", "line 1: the image path must be relative to the root"},
      {"-", "http://mirror.example", "root", "cannot read the keys file"},
      {"a\timages/a.GHO\n", "http://mirror.example", "absent", "root folder not found"},
      {"a\timages/a.GHO\n", "ftp://mirror.example", "root", "--public-url expects http://HOST[:PORT][/PATH]"},
      {"a\timages/a.GHO\n", "http://mirror.example/$host", "root", "--public-url expects"},
      {"a\timages/a.GHO\n", "http://:8080", "root", "--public-url expects"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys + " " + c.publicUrl + " " + c.root);
    starsail::testing::TempFolder temp;
    // The image exists in every case, so a sidecar could have been written beside it, and its
    // absence below means something.
    temp.write("root/images/a.GHO", "image");
    // With "-" the file is not created, yet its path is still passed, which is what brings out the
    // "cannot read" message.
    if (c.keys != "-") temp.write("keys.txt", c.keys);
    const auto run = server::testing::runProgram(
        STARSAIL_NGINX_GENERATE, {"--keys", (temp.path() / "keys.txt").string(), "--root", (temp.path() / c.root).string(),
                                  "--public-url", c.publicUrl, "--map", (temp.path() / "keys.map").string()});
    EXPECT_EQ(run.exitCode, 2);
    // Only a part of the error output has to match, so wording around it may change freely.
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // Both kinds of output are looked for: the key map, and the digest sidecar next to the image.
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "keys.map"));
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "root/images/a.GHO.sha256"));
  }
}

}  // namespace
}  // namespace starsail::nginx::testing
