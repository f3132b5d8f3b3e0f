// The digest sidecars of the images the keys file names: "<image>.sha256" in sha256sum's format,
// computed from the image as it is now, unless such a file is on disk.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "file_times.h"
#include "percent_encoding.h"
#include "running_server.h"
#include "tests/support/temp_folder.h"

namespace starsail::server {
namespace {

namespace fs = std::filesystem;
using starsail::testing::TempFolder;
using testing::RunningServer;
using testing::setModified;

// The digest as sha256sum computes it: the first word of its line.
std::string sha256sumOf(const fs::path& file) {
  // The quotes keep a name with spaces, such as "Win7 旗舰版 x64.GHO", one shell argument, so the
  // path itself must hold no single quote.
  const std::string command = "sha256sum -- '" + file.string() + "'";
  const std::unique_ptr<FILE, decltype(&pclose)> output(popen(command.c_str(), "r"), pclose);
  if (!output) throw std::runtime_error("cannot run " + command);
  char line[4096] = {};
  // Reading one line is enough for one file; no output at all throws here, so a missing tool can't
  // pass for an empty digest.
  if (!std::fgets(line, sizeof line, output.get())) throw std::runtime_error("no output from " + command);
  const std::string text = line;
  return text.substr(0, text.find(' '));
}

// Bytes that differ from their neighbours, several reads' worth.
std::string imageBytes(std::size_t size, char seed) {
  std::string bytes(size, '\0');
  // 31 times 4096 is a multiple of 256, so without the last term each block of 4096 bytes would
  // repeat the one before. With seed 1, byte 0 is 1, byte 1 is 32 and byte 4096 is 2.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i * 31 + i / 4096);
  return bytes;
}

// Members are built in the order they stand, so the files are on disk before the server starts,
// and the server goes before the folder it serves.
class SidecarHttpTest : public ::testing::Test {
 protected:
  TempFolder temp;
  // The 17 extra bytes leave a short last piece for a reader that works in larger power-of-two
  // blocks.
  const fs::path plain = temp.write("root/images/Win7_x64.GHO", imageBytes(3 * 1024 * 1024 + 17, 1));
  const fs::path chinese = temp.write("root/images/Win7 旗舰版 x64.GHO", imageBytes(1000, 2));
  const fs::path own = temp.write("root/images/Own.GHO", "own image");
  const fs::path ownSidecar = temp.write("root/images/Own.GHO.sha256", "published by hand\n");
  const fs::path unlisted = temp.write("root/images/Unlisted.GHO", "unlisted");
  RunningServer server{temp.path() / "root",
                       "win7\timages/Win7_x64.GHO\n"
                       "旗舰版\timages/Win7 旗舰版 x64.GHO\n"
                       "own\timages/Own.GHO\n"
                       "gone\timages/Gone.GHO\n"};

  testing::HttpAnswer sidecarOf(const std::string& imagePath) {
    return server.get("/" + percentEncodePath(imagePath) + ".sha256");
  }
};

TEST_F(SidecarHttpTest, NamesTheDigestSha256sumComputesAndTheFileName) {
  const struct {
    const char* path;
    const char* name;
  } images[] = {
      {"images/Win7_x64.GHO", "Win7_x64.GHO"},
      {"images/Win7 旗舰版 x64.GHO", "Win7 旗舰版 x64.GHO"},
  };
  for (const auto& image : images) {
    SCOPED_TRACE(image.path);
    // The digest comes from the outside tool, so the server's hashing is not checked against
    // itself. Two spaces separate it from the bare file name, without "images/".
    const std::string expected = sha256sumOf(temp.path() / "root" / image.path) + "  " + image.name + "\n";
    const auto answer = sidecarOf(image.path);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, expected);
    EXPECT_EQ(answer.header("Content-Type"), "text/plain; charset=utf-8");
    const auto head = server.head("/" + percentEncodePath(image.path) + ".sha256");
    EXPECT_EQ(head.status, 200);
    // HEAD has to announce the length of the body GET sends: for Win7_x64.GHO 64 digits, 2 spaces,
    // 12 letters of name and a line feed, 79 bytes.
    EXPECT_EQ(head.header("Content-Length"), std::to_string(expected.size()));
  }
}

TEST_F(SidecarHttpTest, AChangedImageGetsItsNewDigest) {
  setModified(plain, 1700000000);
  const auto before = sidecarOf("images/Win7_x64.GHO");
  ASSERT_EQ(before.status, 200);

  // The first change keeps the size, so a digest remembered by size alone would show up as stale.
  const struct {
    const char* change;
    std::string bytes;
    std::time_t modified;
  } changes[] = {
      {"same size, other bytes", imageBytes(3 * 1024 * 1024 + 17, 9), 1700000100},
      {"shorter", imageBytes(4096, 9), 1700000200},
  };
  std::string previous = before.body;
  for (const auto& c : changes) {
    SCOPED_TRACE(c.change);
    temp.write("root/images/Win7_x64.GHO", c.bytes);
    // Set after the write, which would otherwise leave the current time on the file.
    setModified(plain, c.modified);
    const auto after = sidecarOf("images/Win7_x64.GHO");
    EXPECT_EQ(after.body, sha256sumOf(plain) + "  Win7_x64.GHO\n");
    EXPECT_NE(after.body, previous);
    previous = after.body;
  }
}

TEST_F(SidecarHttpTest, ASidecarOnDiskWins) {
  const auto answer = sidecarOf("images/Own.GHO");
  EXPECT_EQ(answer.status, 200);
  // This text is no sha256sum line, so it can't have been computed.
  EXPECT_EQ(answer.body, "published by hand\n");
  EXPECT_EQ(answer.header("Content-Type"), "text/plain; charset=utf-8");
}

TEST_F(SidecarHttpTest, OnlyTheImagesOfKeysHaveDigests) {
  for (const char* target : {
           "/images/Unlisted.GHO.sha256",      // on disk, but no key names it
           "/images/Gone.GHO.sha256",          // named, but missing
           "/images/Win7_x64.GHO.SHA256",
           "/images/Win7_x64.GHO.sha256/",
           "/images/../images/Win7_x64.GHO.sha256",
           "/.sha256",
       }) {
    EXPECT_EQ(server.get(target).status, 404) << target;
  }
  // The same image by another spelling of its path is still that image.
  EXPECT_EQ(server.get("//images//Win7_x64.GHO.sha256").status, 200);
}

}  // namespace
}  // namespace starsail::server
