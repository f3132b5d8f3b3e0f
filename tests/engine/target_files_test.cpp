/*
 * Checks how a task's folder and name become paths: which names count as plain, where the part
 * file and its journal go, and which free name is picked beside existing files. The name cases run
 * through one parameterised test that prints the name on failure; the free-name test writes real
 * files in a temporary folder.
 */
#include "engine/core/target_files.h"

#include <gtest/gtest.h>


#include "tests/support/temp_folder.h"

namespace starsail::engine {
namespace {

struct NameCase {
  const char* name;
  bool plain;
};

class PlainFileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(PlainFileName, OnlyNamesEverySystemTakesAsAFileInTheFolder) {
  EXPECT_EQ(isPlainFileName(GetParam().name), GetParam().plain) << GetParam().name;
}

// On Windows, con, NUL.txt and com1.gho mean devices whatever their case or extension, while com10
// is an ordinary name. Trailing dots and spaces are dropped there, and "C:x.gho" is relative to a
// drive. Non-ASCII bytes are accepted.
INSTANTIATE_TEST_SUITE_P(Cases, PlainFileName,
                         ::testing::Values(NameCase{"win7.gho", true}, NameCase{"\xE7\xB3\xBB\xE7\xBB\x9F.GHO", true},
                                           NameCase{"a b (1).gho", true}, NameCase{"", false}, NameCase{"..", false},
                                           NameCase{"../x.gho", false}, NameCase{"a\\b.gho", false},
                                           NameCase{"C:x.gho", false}, NameCase{"x.gho.", false},
                                           NameCase{"x.gho ", false}, NameCase{"con", false},
                                           NameCase{"NUL.txt", false}, NameCase{"com1.gho", false},
                                           NameCase{"lpt9", false}, NameCase{"com10.gho", true},
                                           NameCase{"a?.gho", false}, NameCase{"tab\t.gho", false}));

TEST(TargetFiles, PartAndJournalLiveBesideTheFinalName) {
  TaskRequest request;
  request.savePath = "/srv/images";
  request.fileName = "win7.gho";
  const auto files = targetFilesFor(request);
  ASSERT_TRUE(files);
  EXPECT_EQ(files->finalFile, std::filesystem::path("/srv/images/win7.gho"));
  EXPECT_EQ(files->partFile, std::filesystem::path("/srv/images/win7.gho.part"));
  EXPECT_EQ(files->journalFile, std::filesystem::path("/srv/images/win7.gho.part.journal"));

  // Without a folder there are no paths at all, rather than ones relative to the working
  // directory.
  request.savePath.clear();
  EXPECT_FALSE(targetFilesFor(request));
}

TEST(TargetFiles, FreeNameCountsUpBesideTakenOnes) {
  starsail::testing::TempFolder folder;
  EXPECT_EQ(freeNameFor(folder.path() / "x.gho"), folder.path() / "x.gho");
  folder.write("x.gho", "1");
  // With x.gho and x (1).gho both taken, the count goes on to 2.
  folder.write("x (1).gho", "2");
  EXPECT_EQ(freeNameFor(folder.path() / "x.gho"), folder.path() / "x (2).gho");
}

}  // namespace
}  // namespace starsail::engine
