// The backup and restore page on the fake machine with the headless kit: the partition rows
// from captured probe output, the image search and its depth, and the page's handlers.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "backup/backup_page.h"
#include "backup/image_search.h"
#include "platform/kit/window.h"
#include "tests/fakes/fake_machine.h"
#include "tests/fakes/headless_kit.h"
#include "tests/support/handoff_fixture.h"

namespace starsail::test {
namespace {

// What omnifs32 prints on a machine with a letterless system partition, C: and D: on the first
// disk and a USB stick.
const std::string probeOutput =
    "DISK: 1 SATA (465.8GB) MBR\r\n"
    "1.1: (100.0MB) Primary NTFS Active Volume l:[System Reserved]\r\n"
    "1.2: ( 60.0GB) [C:\\] Primary NTFS l:[Windows] free 20.5GB\r\n"
    "1.3: (405.7GB) [D:\\] Primary NTFS Active l:[Data] free 300.1GB\r\n"
    "DISK: 2 USB (14.9GB) MBR\r\n"
    "2.1: (14.9GB) [E:\\] Primary FAT32 l:[STICK]\r\n";

const kit::ControlSpec pageControls[] = {
    {"partitions", kit::Kind::reportList, "", 0, 0, 0, 10, 10, ""},
    {"images", kit::Kind::reportList, "", 0, 0, 0, 10, 10, ""},
    {"compression", kit::Kind::comboBox, "", 0, 0, 0, 10, 10, ""},
    {"module", kit::Kind::comboBox, "", 0, 0, 0, 10, 10, ""},
    {"execute", kit::Kind::button, "", 0, 0, 0, 10, 10, "执行"},
    {"backup", kit::Kind::radio, "", 0, 0, 0, 10, 10, "备份"},
    {"restore", kit::Kind::radio, "", 0, 0, 0, 10, 10, "还原"},
    {"path", kit::Kind::editBox, "", 0, 0, 0, 10, 10, ""},
    {"active", kit::Kind::label, "", 0, 0, 0, 10, 10, "C:"},
    {"system", kit::Kind::label, "", 0, 0, 0, 10, 10, "c:"},
    {"interface", kit::Kind::label, "", 0, 0, 0, 10, 10, "SATA"},
};

class BackupPageTest : public HandOffTest {
 protected:
  void SetUp() override {
    HandOffTest::SetUp();
    window = std::make_unique<kit::WindowModel>(kit::WindowSpec{"page", "", 0, 0, 10, 10}, pageControls);
    auto c = [&](const char* name) { return window->control(name); };
    page = {c("partitions"), c("images"), c("compression"), c("module"), c("execute"), c("backup"),
            c("restore"),    c("path"),   c("active"),      c("system"), c("interface")};
    makeWin7Machine();
    fake::addDrive('C', {0, 2, 2, std::uint64_t(52428800) * 1024, std::uint64_t(60) << 30});
    fake::addDrive('D', {0, 3, 2, std::uint64_t(300) << 30, std::uint64_t(400) << 30});
    fake::addDrive('E', {1, 1, 1, std::uint64_t(1) << 30, std::uint64_t(15) << 30});
  }
  std::vector<std::string> row(kit::Control list, int r) {
    std::vector<std::string> cells;
    for (int column = 1; column <= 7; ++column) cells.push_back(list.cell(r, column));
    return cells;
  }
  std::unique_ptr<kit::WindowModel> window;
  BackupPage page;
};

TEST_F(BackupPageTest, PartitionRowsFromTheProbeOutputWithTheSystemDrivePreselected) {
  loadBackupPage(page, probeOutput);
  fake::joinThreads();
  ASSERT_EQ(page.partitionList.rowCount(), 4);
  using Row = std::vector<std::string>;
  // Capacity and free space in one unit: the probe's 60.0GB (powers of 1,024) is 62.91GB as the
  // free space's 52,428,800 units of 1,024 bytes are 52.43GB.
  EXPECT_EQ(row(page.partitionList, 1), (Row{"", "1.1", "", "System Reserved", "0.1GB", "", "A"}));
  EXPECT_EQ(row(page.partitionList, 2), (Row{"C", "1.2", "本地磁盘", "Windows", "62.91GB", "52.43GB", ""}));
  // "Active" alone is no "Active Volume ".
  EXPECT_EQ(row(page.partitionList, 3), (Row{"D", "1.3", "本地磁盘", "Data", "425.41GB", "314.57GB", ""}));
  EXPECT_EQ(row(page.partitionList, 4), (Row{"E", "2.1", "移动磁盘", "STICK", "15.62GB", "1.05GB", ""}));
  // The system drive's label reads "c:": letters compare in either case.
  EXPECT_EQ(page.partitionList.value(), 2);
  EXPECT_EQ(page.compression.itemText(1), "快速压缩");
  EXPECT_EQ(page.compression.itemText(2), "最高压缩");
  EXPECT_EQ(page.bootModule.itemText(2), "模块二");
  EXPECT_EQ(page.compression.value(), 1);
  EXPECT_EQ(page.bootModule.value(), 1);
  EXPECT_EQ(page.executeButton.caption(), "执行");
  EXPECT_FALSE(page.executeButton.disabled());
}

// A volume that reports more free space than the probe's rounded partition size (under Wine a
// drive reports its host's figures; before, C: read 容量 23.5GB and 空闲 24.68GB): the free
// column never reads above the capacity, and both read in one unit.
TEST_F(BackupPageTest, FreeSpaceNeverReadsAboveTheCapacity) {
  fake::addDrive('C', {0, 2, 2, std::uint64_t(25'270'000'000), std::uint64_t(25'270'000'000)});
  fake::addDrive('D', {0, 3, 2, std::uint64_t(24'000'000'000), std::uint64_t(400) << 30});
  loadBackupPage(page, "1.2: ( 23.5GB) [C:\\] Primary NTFS l:[Windows]\r\n"
                       "1.3: (405.7GB) [D:\\] Primary NTFS l:[Data]\r\n");
  fake::joinThreads();
  ASSERT_EQ(page.partitionList.rowCount(), 2);
  using Cells = std::vector<std::string>;
  EXPECT_EQ((Cells{page.partitionList.cell(1, 5), page.partitionList.cell(1, 6)}), (Cells{"24.64GB", "24.64GB"}));
  EXPECT_EQ((Cells{page.partitionList.cell(2, 5), page.partitionList.cell(2, 6)}), (Cells{"425.41GB", "23.44GB"}));
}

TEST_F(BackupPageTest, TheSearchReachesTwoFolderLevelsBelowEachRoot) {
  for (const char* path : {"C:\\top.gho", "C:\\A\\one.GHO", "C:\\A\\B\\two.gho", "C:\\A\\B\\C\\three.gho",
                           "D:\\x\\notes.txt", "E:\\stick.gho"})
    writeFile(path, "GHOST");
  // 3,521,000,000 bytes and more than 4 GiB, as sparse files.
  std::filesystem::resize_file(fake::hostPath("C:\\A\\one.GHO"), 3521000000u);
  std::filesystem::resize_file(fake::hostPath("C:\\top.gho"), (std::uint64_t(5) << 30) + 1);
  loadBackupPage(page, probeOutput);
  fake::joinThreads();
  std::vector<std::string> found;
  for (int r = 1; r <= page.imageList.rowCount(); ++r) found.push_back(page.imageList.cell(r, 2));
  // A folder's own files before its subfolders, drive by drive.
  EXPECT_EQ(found, (std::vector<std::string>{"C:\\top.gho", "C:\\A\\one.GHO", "C:\\A\\B\\two.gho", "E:\\stick.gho"}));
  EXPECT_EQ(page.imageList.cell(1, 3), "5368MB");
  EXPECT_EQ(page.imageList.cell(2, 1), "one.GHO");
  EXPECT_EQ(page.imageList.cell(2, 3), "3521MB");
}

TEST_F(BackupPageTest, SearchFilesDefaultsAndNoDepthLimit) {
  writeFile("D:\\a\\b\\c\\d\\deep.txt", "x");
  std::vector<std::string> found;
  searchFiles("D:", [&](const std::string& p) { found.push_back(p); }, "ignored", false, 0, false);
  EXPECT_EQ(found, std::vector<std::string>{"D:\\a\\b\\c\\d\\deep.txt"});
}

TEST_F(BackupPageTest, ExecuteChecksComeFirstAndLeaveTheButtonAlone) {
  loadBackupPage(page, probeOutput);
  fake::joinThreads();
  struct Case {
    int row;
    const char* path;
    const char* box;
  } cases[] = {
      {0, "D:\\x.GHO", "未选择目录盘符！"},
      {2, "", "未选择映像文件！"},
      {2, "D:\\系统\\x.GHO", "路径不得包含汉字！"},
  };
  for (const Case& c : cases) {
    fake::resetKit();
    page.partitionList.setValue(c.row);
    page.pathBox.setCaption(c.path);
    onExecuteClicked(page);
    ASSERT_EQ(fake::kit().boxes.size(), 1u) << c.box;
    EXPECT_EQ(fake::kit().boxes[0].text, c.box);
    EXPECT_EQ(fake::kit().boxes[0].buttons, std::vector<std::string>{"确认"});
    EXPECT_FALSE(page.executeButton.disabled());
  }
  EXPECT_EQ(fake::machine().restartRequests, 0);
}

TEST_F(BackupPageTest, RestoreOfAMissingImageAndTheChoices) {
  loadBackupPage(page, probeOutput);
  fake::joinThreads();
  page.restoreRadio.setChecked(true);
  onRestoreChosen(page);
  EXPECT_TRUE(page.compression.disabled());
  page.partitionList.setValue(3);
  page.pathBox.setCaption("E:\\none.GHO");
  onExecuteClicked(page);
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"目标文件不存在，请重新选择映像文件！"});

  // Backup with an empty path box fills in the default path; a typed path stays.
  fake::machine().clock = {2026, 12, 15, 9, 5, 7};
  page.pathBox.setCaption("");
  onBackupChosen(page, "D:\\");
  EXPECT_FALSE(page.compression.disabled());
  EXPECT_EQ(page.pathBox.caption(), "D:\\StarSail_Bak_090507.GHO");
  page.pathBox.setCaption("E:\\mine.GHO");
  onBackupChosen(page, "D:\\");
  EXPECT_EQ(page.pathBox.caption(), "E:\\mine.GHO");

  // A row of the image list fills the path box.
  writeFile("E:\\stick.gho", "GHOST");
  addImageRow(page, "E:\\stick.gho");
  page.imageList.setValue(page.imageList.rowCount());
  onImageRowChosen(page);
  EXPECT_EQ(page.pathBox.caption(), "E:\\stick.gho");
}

TEST_F(BackupPageTest, TheFileDialogFollowsTheModeAndRefusesHanzi) {
  page.backupRadio.setChecked(true);
  fake::machine().dialogAnswers = {"D:\\备份\\x.gho", "D:\\Bak\\x.gho", ""};
  chooseImageFile(page);
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"文件名或目录包含汉字！"});
  EXPECT_EQ(page.pathBox.caption(), "");
  chooseImageFile(page);
  EXPECT_EQ(page.pathBox.caption(), "D:\\Bak\\x.gho");
  page.backupRadio.setChecked(false);
  chooseImageFile(page);  // cancelled: nothing changes
  EXPECT_EQ(page.pathBox.caption(), "D:\\Bak\\x.gho");
  EXPECT_EQ(fake::machine().dialogsShown,
            (std::vector<std::string>{"save 保存文件 映像文件（*.gho）|*.gho", "save 保存文件 映像文件（*.gho）|*.gho",
                                      "open 打开文件 映像文件（*.gho）|*.gho"}));
}

// A backup names the file Ghost writes: an existing one is replaced only when the user agrees,
// whether the path was typed or taken from a row of the image list.
TEST_F(BackupPageTest, ABackupIntoAnExistingFileAsksBeforeReplacingIt) {
  const std::string question = "映像文件已存在：\r\nD:\\Old\\C.GHO\r\n备份将替换这个文件，备份失败时原有的映像也会丢失。是否替换？";
  const std::string countdown = "确认之后将会执行备份命令并自动重启，是否确认备份操作？";
  struct Case {
    const char* what;
    bool fromImageList;
    int answer;  // 1 替换, 2 取消
  } cases[] = {
      {"typed, kept", false, 2},
      {"typed, replaced", false, 1},
      {"a row of the image list, kept", true, 2},
      {"a row of the image list, replaced", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    writeFile("D:\\Old\\C.GHO", "OLD IMAGE");
    loadBackupPage(page, probeOutput);
    fake::joinThreads();
    page.backupRadio.setChecked(true);
    page.partitionList.setValue(2);  // C:
    if (c.fromImageList) {
      page.imageList.setValue(1);
      ASSERT_EQ(page.imageList.cell(1, 2), "D:\\Old\\C.GHO");
      onImageRowChosen(page);
    } else {
      page.pathBox.setCaption("D:\\Old\\C.GHO");
    }
    const auto before = filesOnMachine();
    fake::kit().answers = {c.answer, 2};  // then the backup's own countdown, cancelled
    onExecuteClicked(page);
    ASSERT_GE(fake::kit().boxes.size(), 1u);
    EXPECT_EQ(fake::kit().boxes[0].title, "温馨提示");
    EXPECT_EQ(fake::kit().boxes[0].text, question);
    EXPECT_EQ(fake::kit().boxes[0].buttons, (std::vector<std::string>{"替换", "取消"}));
    if (c.answer == 2) {
      EXPECT_EQ(boxTexts(), std::vector<std::string>{question});  // nothing else is asked or done
      EXPECT_EQ(logLines().back(), "backup into \"D:\\Old\\C.GHO\" not started: the file exists and the user keeps it");
    } else {
      EXPECT_EQ(boxTexts(), (std::vector<std::string>{question, countdown}));
    }
    EXPECT_EQ(filesOnMachine(), before);
    EXPECT_FALSE(page.executeButton.disabled());
    EXPECT_EQ(fake::machine().restartRequests, 0);
  }
}

TEST_F(BackupPageTest, ARestoreOrANewFileIsNotAskedAbout) {
  writeFile("D:\\Old\\R.GHO", "OLD IMAGE");
  loadBackupPage(page, probeOutput);
  fake::joinThreads();
  page.partitionList.setValue(3);  // D:
  page.restoreRadio.setChecked(true);
  page.pathBox.setCaption("D:\\Old\\R.GHO");
  fake::kit().answers = {2};
  onExecuteClicked(page);  // the restore's image exists, as it must
  ASSERT_FALSE(fake::kit().boxes.empty());
  EXPECT_EQ(fake::kit().boxes[0].text.find("映像文件已存在"), std::string::npos) << fake::kit().boxes[0].text;

  fake::resetKit();
  page.restoreRadio.setChecked(false);
  page.backupRadio.setChecked(true);
  page.partitionList.setValue(2);
  page.pathBox.setCaption("D:\\New\\C.GHO");
  fake::kit().answers = {2};
  onExecuteClicked(page);
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"确认之后将会执行备份命令并自动重启，是否确认备份操作？"});
}

// The save dialog asks itself before it names an existing file; the page does not ask again.
TEST_F(BackupPageTest, TheSaveDialogAsksBeforeItNamesAnExistingFile) {
  writeFile("D:\\Old\\S.GHO", "OLD IMAGE");
  loadBackupPage(page, probeOutput);
  fake::joinThreads();
  page.backupRadio.setChecked(true);
  page.partitionList.setValue(2);
  // Refused in the dialog's prompt, then the dialog is cancelled: the path box stays empty.
  fake::machine().dialogAnswers = {"D:\\Old\\S.GHO", ""};
  fake::machine().overwriteAnswers = {false};
  chooseImageFile(page);
  EXPECT_EQ(fake::machine().overwritePrompts, std::vector<std::string>{"D:\\Old\\S.GHO"});
  EXPECT_EQ(page.pathBox.caption(), "");
  // Agreed in the dialog: the path is taken, and the execute button goes straight on.
  fake::machine().dialogAnswers = {"D:\\Old\\S.GHO"};
  fake::machine().overwriteAnswers = {true};
  chooseImageFile(page);
  EXPECT_EQ(page.pathBox.caption(), "D:\\Old\\S.GHO");
  fake::kit().answers = {2};
  onExecuteClicked(page);
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"确认之后将会执行备份命令并自动重启，是否确认备份操作？"});
  // The open dialog of a restore names existing files without a prompt.
  page.backupRadio.setChecked(false);
  fake::machine().dialogAnswers = {"D:\\Old\\S.GHO"};
  chooseImageFile(page);
  EXPECT_EQ(fake::machine().overwritePrompts.size(), 2u);
}

}  // namespace
}  // namespace starsail::test
