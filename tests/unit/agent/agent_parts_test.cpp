// The agent's readings of what outside programs print: DISM's progress and bcdedit's listing.
#include <gtest/gtest.h>

#include "agent/boot_store.h"
#include "agent/image_apply.h"

namespace starsail {
namespace {

// Fractions are cut off, so 55.5 gives 55. A percent sign without a number before it is passed
// over, and so is a value above 100: "30.0% 999.0%" stays at 30, and 250.0 alone gives -1.
TEST(AgentPartsTest, DismProgressIsTheLastWholePercentagePrinted) {
  const std::pair<std::string_view, int> cases[] = {
      {"", -1},
      {"Applying image\r\n", -1},
      {"[==      4.0%       ]\r[=====   55.5%      ]\r", 55},
      {"[==========================100.0%==========================]\r\n", 100},
      {"[=== 7%", 7},
      {"% of nothing 12.5% then %", 12},
      {"30.0% 999.0%", 30},
      {"[== 250.0% ==]", -1},
  };
  for (const auto& [output, percent] : cases) EXPECT_EQ(lastPercent(output), percent) << output;
}

// The word must be "default" followed by a blank, and the value an identifier in braces with
// digits: {current} gives "". Letter case is kept, and the last line needs no line break.
TEST(AgentPartsTest, TheDefaultIsReadFromTheDefaultLineOnly) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"identifier              {bootmgr}\r\ndefault                 {9dea862c-5cdd-4e70-acc1-f32b344d4795}\r\n",
       "{9dea862c-5cdd-4e70-acc1-f32b344d4795}"},
      {"标识符                  {9dea862c-5cdd-4e70-acc1-f32b344d479f}\r\ndisplayorder            "
       "{9dea862c-5cdd-4e70-acc1-f32b344d4795}\r\n",
       ""},
      {"default                 {current}\r\n", ""},
      {"defaultx                {9dea862c-5cdd-4e70-acc1-f32b344d4795}\r\n", ""},
      {"default\t{9DEA862C-5CDD-4E70-ACC1-F32B344D4795}", "{9DEA862C-5CDD-4E70-ACC1-F32B344D4795}"},
  };
  for (const auto& [listing, entry] : cases) EXPECT_EQ(defaultInListing(listing), entry) << listing;
}

// The space in the folder name makes the quotes necessary. The target root stays unquoted, since
// its closing backslash would escape a quote after it.
TEST(AgentPartsTest, TheApplyCommandQuotesTheImageAndNamesTheTargetRoot) {
  EXPECT_EQ(applyCommandLine("F:\\镜像 目录\\Win11.esd", 6, 'E'),
            "dism /Apply-Image /ImageFile:\"F:\\镜像 目录\\Win11.esd\" /Index:6 /ApplyDir:E:\\");
}

}  // namespace
}  // namespace starsail
