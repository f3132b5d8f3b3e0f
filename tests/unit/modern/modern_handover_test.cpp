// A finished WIM or ESD image on its way to the reinstall: the edition dialog with the running
// edition preselected, the checks, and the hand-over, on the fake machine with real test images.
#include <gtest/gtest.h>

#include <filesystem>

#include "modern/edition_choice.h"
#include "modern/edition_dialog.h"
#include "modern/modern_handover.h"
#include "platform/kit/events.h"
#include "tests/fakes/fake_machine.h"
#include "tests/fakes/headless_kit.h"
#include "tests/support/test_wims.h"

namespace starsail {
namespace {

constexpr std::uint64_t GiB = std::uint64_t(1) << 30, MiB = std::uint64_t(1) << 20;

class ModernHandOverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::resetMachine();
    fake::resetKit();
    // Drive D: has to exist on the fake machine before the images can be copied to it.
    fake::addDrive('D', fake::DriveFacts{0, 2});
    for (const char* name : {"two.wim", "two.esd", "one.wim", "x86.wim", "split.swm"})
      std::filesystem::copy_file(testing::testWimFolder() / name, fake::hostPath(std::string("D:\\") + name));
    // Facts of a 64-bit UEFI machine with a GPT disk and an EFI partition. They let the good
    // images pass the checks and make the 32-bit image fail.
    ModernFacts facts;
    facts.firmware = {FirmwareType::uefi, true};
    facts.systemDrive = 'C';
    facts.style = PartitionStyle::gpt;
    facts.esp = EspFacts{0, 1, MiB, 100 * MiB};
    facts.architecture = 9;
    facts.storeDrives = {{'C', BitLockerState::off}, {'D', BitLockerState::off}};
    rememberModernFacts(facts);
    // Stands in for the reinstall itself: each hand-over is only collected. It is set anew for
    // each test because it captures this fixture.
    setModernReinstall([this](const ModernHandOver& h) { handed.push_back(h); });
  }
  // The user confirms row `row` of the dialog (0: closes it), after noting what it showed.
  void userPicks(int row) {
    // The script runs while the dialog is open, so userPicks has to be called before
    // handOverModernImage. It stays registered until the kit is reset, which lets one call serve
    // several dialogs.
    fake::kit().modalScripts["editionWindow"] = [this, row] {
      EditionWindow& w = editionWindow();
      kit::Control list = w.超级列表框EX_版本列表;
      // Emptied on each run, so the rows of an earlier dialog do not pile up.
      shownRows.clear();
      for (int r = 1; r <= list.rowCount(); ++r) shownRows.push_back(list.cell(r, 1) + " | " + list.cell(r, 2));
      // Read before setValue below, which would replace the preselection with the user's choice.
      preselectedRow = list.value();
      if (row == 0) {
        // Closing arrives as an item click on the window that names the caption's close button; no
        // row is chosen and the install button is not pressed.
        w.窗口EX_版本.fire(kit::event::itemClick, kit::event::captionClose);
        return;
      }
      list.setValue(row);
      w.按钮EX_安装此版本.fire(kit::event::click);
    };
  }
  std::vector<ModernHandOver> handed;
  std::vector<std::string> shownRows;
  int preselectedRow = 0;
};

TEST_F(ModernHandOverTest, TheRunningEditionIsPreselectedAndTheChoiceHandedOn) {
  for (const char* file : {"D:\\two.wim", "D:\\two.esd"}) {
    SCOPED_TRACE(file);
    handed.clear();
    // The running edition is the image's second, so row 2 must be preselected before the script
    // confirms it.
    fake::machine().editionId = "Core";
    userPicks(2);
    // The drive is given in lower case, and the hand-over must carry it as 'C'.
    EXPECT_TRUE(handOverModernImage(file, 'c'));
    EXPECT_EQ(shownRows, (std::vector<std::string>{"Windows 11 专业版 | 64KB", "Windows 11 家庭版 | 0KB"}));
    EXPECT_EQ(preselectedRow, 2);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].editionIndex, 2);
    EXPECT_EQ(handed[0].edition().editionId, "Core");
    EXPECT_EQ(handed[0].imagePath, file);
    EXPECT_EQ(handed[0].target.targetDrive, 'C');
    EXPECT_TRUE(handed[0].preflight.passed());
    EXPECT_TRUE(handed[0].facts.esp);
  }
  // An edition the image does not hold: the first is preselected; the user takes it.
  fake::machine().editionId = "Enterprise";
  userPicks(1);
  handed.clear();
  EXPECT_TRUE(handOverModernImage("D:\\two.wim", 'C'));
  EXPECT_EQ(preselectedRow, 1);
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0].editionIndex, 1);
}

TEST_F(ModernHandOverTest, OneEditionAsksNothing) {
  EXPECT_TRUE(handOverModernImage("D:\\one.wim", 'C'));
  // With a single edition there is nothing to choose, so the dialog is not even loaded and no
  // script is needed.
  EXPECT_TRUE(fake::kit().loadedWindows.empty());
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0].editionIndex, 1);
}

TEST_F(ModernHandOverTest, ClosingTheDialogHandsNothingOn) {
  userPicks(0);
  EXPECT_FALSE(handOverModernImage("D:\\two.wim", 'C'));
  EXPECT_EQ(fake::kit().loadedWindows, std::vector<std::string>{"editionWindow"});
  EXPECT_TRUE(handed.empty());
  // Closing is the user's own decision, not an error, so no message box follows.
  EXPECT_TRUE(fake::kit().boxes.empty());
}

TEST_F(ModernHandOverTest, RefusalsAreShownAndNothingIsHandedOn) {
  struct Case {
    const char* path;
    const char* shown;  // a piece of the box's text
  } cases[] = {
      {"D:\\split.swm", "分卷镜像"},
      {"D:\\missing.wim", "无法读取镜像文件"},
      {"D:\\x86.wim", "UEFI启动的64位电脑无法启动32位系统"},
  };
  for (const Case& c : cases) {
    // Drops the box of the previous case, so that the count is 1 and index 0 belongs to this case.
    fake::resetKit();
    EXPECT_FALSE(handOverModernImage(c.path, 'C')) << c.path;
    ASSERT_EQ(fake::kit().boxes.size(), 1u) << c.path;
    EXPECT_NE(fake::kit().boxes[0].text.find(c.shown), std::string::npos) << fake::kit().boxes[0].text;
  }
  // Too little room on the target for the edition and its reserve.
  fake::resetKit();
  // Leaves 1 GiB free on the target, so the space check refuses an image that passes in
  // OneEditionAsksNothing.
  fake::machine().drives['C'].freeBytes = GiB;
  EXPECT_FALSE(handOverModernImage("D:\\one.wim", 'C'));
  ASSERT_EQ(fake::kit().boxes.size(), 1u);
  EXPECT_NE(fake::kit().boxes[0].text.find("请清理C:盘后重试"), std::string::npos);
  // The box also lists the checks that passed, here the processor architecture, so the user sees
  // what is not the problem.
  EXPECT_NE(fake::kit().boxes[0].text.find("已检查：\r\n✓ 处理器架构"), std::string::npos);
  // Checked once at the end, as the list is never cleared in this test and so covers all the
  // refusals above.
  EXPECT_TRUE(handed.empty());
}

TEST(EditionChoice, PreselectionAndSizes) {
  wim::WimDescription d;
  d.images = {{.index = 1, .name = "Home", .editionId = "Core", .totalBytes = 15ull * GiB + 350 * MiB},
              {.index = 2, .name = "", .displayName = "Pro", .editionId = "Professional", .totalBytes = 812 * MiB + MiB / 2},
              {.index = 3, .editionId = "Education"}};
  // Editions are matched without regard to case: "professional" finds "Professional" at index 2.
  // An edition not in the image, or an empty one, falls back to 1.
  EXPECT_EQ(preselectedEdition(d, "professional"), 2);
  EXPECT_EQ(preselectedEdition(d, "ServerStandard"), 1);
  EXPECT_EQ(preselectedEdition(d, ""), 1);
  // The size is counted in units of 1024 bytes and then scaled by thousands. 15 GiB + 350 MiB is
  // 15710 MiB, or 16,087,040 KiB, which reads 16.09GB; 812.5 MiB is 832,000 KiB, which reads
  // 832MB.
  EXPECT_EQ(appliedSizeText(d.images[0]), "16.09GB");
  EXPECT_EQ(appliedSizeText(d.images[1]), "832MB");
  // This image states no size at all, which must read as unknown and not as zero.
  EXPECT_EQ(appliedSizeText(d.images[2]), "未知");
  // The label falls back step by step: an empty name gives way to the display name, and with
  // neither the image's index is shown.
  EXPECT_EQ(editionLabel(d.images[1]), "Pro");
  EXPECT_EQ(editionLabel(d.images[2]), "映像 3");
}

}  // namespace
}  // namespace starsail
