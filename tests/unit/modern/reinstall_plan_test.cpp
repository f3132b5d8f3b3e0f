/*
 * Checks the text forms that carry a reinstall from the running Windows to the agent: the plan,
 * the volume markers and the agent's progress. A sample plan is written and read back, then
 * spoiled one field at a time, and the parser must refuse it whole. Progress is treated more
 * leniently, with unknown text reading as the default value. Text fields with line breaks are
 * flattened on writing, since a line is what separates one field from the next.
 */
#include "modern_plan/reinstall_plan.h"

#include <gtest/gtest.h>

namespace starsail {
namespace {

ReinstallPlan samplePlan() {
  ReinstallPlan plan;
  plan.token = "0123456789abcdef0123456789abcdef";
  plan.firmware = Firmware::bios;
  plan.image = "\\StarSail\\Win11.wim";
  // This size and editionBytes below exceed 32 bits, so a parser that cut them short would fail
  // the round trip.
  plan.imageBytes = 5'368'709'120ULL;
  plan.imageSha256 = std::string(64, 'a');
  plan.index = 3;
  plan.edition = "Windows 11 专业版";
  plan.editionBytes = 17'000'000'000ULL;
  plan.cleanInstall = true;
  plan.entry = "{11111111-2222-3333-4444-555555555555}";
  // Capitals are accepted in an identifier, unlike in the token.
  plan.ramdiskOptions = "{AAAAAAAA-2222-3333-4444-555555555555}";
  return plan;
}

TEST(ReinstallPlanTest, TextReadsBackAsTheSamePlan) {
  const ReinstallPlan plan = samplePlan();
  const std::string text = planText(plan);
  EXPECT_NE(text.find("image=\\StarSail\\Win11.wim\r\n"), std::string::npos);
  EXPECT_EQ(parsePlan(text), plan);
}

TEST(ReinstallPlanTest, AnyMissingOrMalformedFieldRefusesThePlan) {
  const std::string good = planText(samplePlan());
  // Swaps one value in a copy of the good text. The "=" in the search keeps "image" from matching
  // "imageBytes", and the line's own CRLF is left in place, so the other fields stay intact.
  const auto replaced = [&](std::string_view key, std::string_view value) {
    std::string text = good;
    const auto start = text.find(std::string(key) + "=");
    const auto end = text.find("\r\n", start);
    return text.replace(start, end - start, std::string(key) + "=" + std::string(value));
  };
  // Besides malformed numbers and identifiers, the image path is refused with a drive letter, with
  // "..", as a network path and without its leading backslash.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"format", "2"},           {"token", "0123"},
      {"token", "0123456789ABCDEF0123456789ABCDEF"},
      {"firmware", "efi"},       {"image", "D:\\Win11.wim"},
      {"image", "\\..\\x.wim"},  {"image", "\\\\server\\x.wim"},
      {"image", "Win11.wim"},    {"imageBytes", "0"},
      {"imageBytes", "12x"},     {"imageSha256", "abc"},
      {"index", "0"},            {"index", "-1"},
      {"cleanInstall", "yes"},   {"entry", "{not-a-guid}"},
      {"ramdiskOptions", ""},
  };
  for (const auto& [key, value] : cases) EXPECT_FALSE(parsePlan(replaced(key, value))) << key << "=" << value;
  std::string withoutEntry = good;
  // The 2 takes the line's CRLF along, so the field is gone entirely and no empty line remains.
  withoutEntry.erase(withoutEntry.find("entry="), withoutEntry.find("\r\n", withoutEntry.find("entry=")) + 2 -
                                                     withoutEntry.find("entry="));
  EXPECT_FALSE(parsePlan(withoutEntry));
}

TEST(ReinstallPlanTest, ALineBreakInANameCannotAddAField) {
  ReinstallPlan plan = samplePlan();
  plan.edition = "Pro\r\ncleanInstall=0";
  const auto read = parsePlan(planText(plan));
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->cleanInstall);
  // CR and LF each become a space, hence two. The sample's cleanInstall is true, so an injected 0
  // that took effect would show above.
  EXPECT_EQ(read->edition, "Pro  cleanInstall=0");
}

TEST(ReinstallPlanTest, MarkersCarryOnlyAWellFormedToken) {
  EXPECT_EQ(tokenOfMarker(markerText("0123456789abcdef0123456789abcdef")), "0123456789abcdef0123456789abcdef");
  // A malformed token reads as empty, the same as a marker without one.
  EXPECT_EQ(tokenOfMarker("token=short\r\n"), "");
  EXPECT_EQ(tokenOfMarker(""), "");
  EXPECT_NE(markerFileName(VolumeRole::store), markerFileName(VolumeRole::target));
}

TEST(ReinstallPlanTest, ProgressReadsBackAndUnknownTextIsNoProgress) {
  AgentProgress progress;
  progress.step = AgentStep::oldSystemKept;
  progress.oldSystemFolder = "\\Windows.old.000";
  progress.previousDefault = "{9dea862c-5cdd-4e70-acc1-f32b344d4795}";
  progress.attempts = 2;
  progress.failed = true;
  progress.rolledBack = true;
  progress.reason = "映像校验失败\r\n第二行";
  AgentProgress read = parseProgress(progressText(progress));
  EXPECT_EQ(read.reason, "映像校验失败  第二行");
  // The reason comes back with its line break flattened, so it is restored before the whole values
  // are compared.
  read.reason = progress.reason;
  EXPECT_EQ(read, progress);
  EXPECT_EQ(parseProgress("step=halfway\r\n"), AgentProgress{});
  EXPECT_EQ(parseProgress("garbage"), AgentProgress{});
  // The folder must be a path from the root without a drive letter; this one is dropped, while
  // "\Windows.old.000" above is kept.
  EXPECT_EQ(parseProgress("step=applied\r\noldSystemFolder=C:\\Windows.old\r\n").oldSystemFolder, "");
}

}  // namespace
}  // namespace starsail
