/*
 * Checks how URL paths map to files below a root folder, using a real directory tree made afresh
 * for each fixture test. The tree mixes ordinary files with a hidden file, an empty folder and
 * symbolic links that lead inside and outside the root. One test compares found files with their
 * canonical paths, another expects no result for paths that must be refused, and the last covers
 * opening the root itself.
 */
#include "root_folder.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace starsail::server {
namespace {

namespace fs = std::filesystem;
using starsail::testing::TempFolder;

class RootFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp.write("root/Daruze/starsail/bibei.txt", "list");
    temp.write("root/images/Win7 x64.GHO", "image");
    temp.write("root/pages/index.html", "page");
    temp.write("root/.hidden", "hidden");
    temp.write("outside/secret.txt", "secret");
    fs::create_directories(temp.path() / "root/empty");
    fs::create_symlink(temp.path() / "outside", temp.path() / "root/escape");
    fs::create_symlink(temp.path() / "outside/secret.txt", temp.path() / "root/secret.txt");
    fs::create_symlink(temp.path() / "root/images", temp.path() / "root/alias");
    root = RootFolder::open(temp.path() / "root");
    // A fatal failure in SetUp keeps the test body from running, so the tests can dereference root
    // without checking it.
    ASSERT_TRUE(root.has_value());
  }

  TempFolder temp;
  std::optional<RootFolder> root;
};

TEST_F(RootFolderTest, FindsFilesBelowTheRoot) {
  const struct {
    const char* url;
    const char* file;
  } cases[] = {
      {"/Daruze/starsail/bibei.txt", "root/Daruze/starsail/bibei.txt"},
      {"//Daruze///starsail/bibei.txt", "root/Daruze/starsail/bibei.txt"},
      {"/images/Win7 x64.GHO", "root/images/Win7 x64.GHO"},
      {"/pages/", "root/pages/index.html"},
      {"/pages", "root/pages/index.html"},
      {"/alias/Win7 x64.GHO", "root/images/Win7 x64.GHO"},  // a link that stays inside
  };
  for (const auto& c : cases) {
    // canonical resolves symbolic links, so the alias case has to yield the real file under
    // images, not the path through the link.
    EXPECT_EQ(root->fileFor(c.url), fs::canonical(temp.path() / c.file)) << c.url;
  }
}

TEST_F(RootFolderTest, NeverLeavesTheRoot) {
  const std::string absolute = (temp.path() / "outside/secret.txt").string();
  // Some of these name existing content and are still refused: the "/./" form, the path without a
  // leading slash, and folders that have no index.html.
  for (std::string_view url : {
           "/../outside/secret.txt",
           "/Daruze/../../outside/secret.txt",
           "/./Daruze/starsail/bibei.txt",
           "/escape/secret.txt",
           "/secret.txt",
           "/.hidden",
           "Daruze/starsail/bibei.txt",
           "",
           "/",
           "/empty/",
           "/images",
           "/missing.txt",
       }) {
    EXPECT_FALSE(root->fileFor(url).has_value()) << url;
  }
  EXPECT_FALSE(root->fileFor(absolute).has_value()) << "an absolute path is a path below the root";
  // The explicit length of 31 is 26 bytes of a valid path, the NUL and 4 bytes of ".png". Without
  // it the view would end at the NUL and name a file that exists.
  EXPECT_FALSE(root->fileFor(std::string_view("/Daruze/starsail/bibei.txt\0.png", 31)).has_value());
}

TEST(RootFolder, OpensOnlyAnExistingFolder) {
  TempFolder temp;
  const auto file = temp.write("file.txt", "x");
  EXPECT_TRUE(RootFolder::open(temp.path()).has_value());
  EXPECT_FALSE(RootFolder::open(file).has_value());
  EXPECT_FALSE(RootFolder::open(temp.path() / "missing").has_value());
}

}  // namespace
}  // namespace starsail::server
