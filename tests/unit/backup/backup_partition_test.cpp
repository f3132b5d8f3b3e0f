// backupPartition on the fake machine: where an image may go, what is staged, and that every
// refusal comes before anything is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "backup/backup_partition.h"
#include "handoff/notice.h"
#include "tests/fakes/fake_machine.h"
#include "tests/fakes/headless_kit.h"
#include "tests/support/handoff_fixture.h"

namespace starsail::test {
namespace {

const std::string confirmation = "确认之后将会执行备份命令并自动重启，是否确认备份操作？";
const std::string diskOrderOfD = notice::diskOrderUncertain("D:", 1, 0, 2);
const std::string diskOrderOfC = notice::diskOrderUncertain("C:", 1, 1, 2);

// A Windows 7 machine with drives of different kinds. The first two numbers given to addDrive come
// back in the Ghost command: C: on device 0, partition 1 becomes 1:1, and D: on device 0,
// partition 2 becomes 1:2, because Ghost counts disks from one.
class BackupPartitionTest : public HandOffTest {
 protected:
  void arrange() {
    makeWin7Machine();
    fake::addDrive('C', {0, 1, 2, std::uint64_t(40) << 30, std::uint64_t(60) << 30});   // 20 GiB used
    fake::addDrive('D', {0, 2, 2, std::uint64_t(100) << 30, std::uint64_t(200) << 30});
    fake::addDrive('E', {1, 1, 1, std::uint64_t(30) << 30, std::uint64_t(32) << 30});   // a USB stick
    fake::addDrive('N', {-1, -1, 3, std::uint64_t(30) << 30, std::uint64_t(32) << 30}); // a network drive
  }
  StepResult backup(const std::string& source, const std::string& image, const char* level = "1") {
    return backupPartition("C:", "C:", source, image, "SATA", level, 1);
  }
};

// Each row is a full run that must end in one notice, unchanged files and no restart, so a check
// moved behind the first write would show up in the list of files.
TEST_F(BackupPartitionTest, RefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* what;
    std::string source, image;
    std::string_view notice;
    std::function<void()> arrange = [] {};
  } cases[] = {
      {"C: into C:", "C:", "C:\\Bak\\x.GHO", backupLocationRefused},
      {"C: into c: in lower case", "C:", "c:\\Bak\\x.GHO", backupLocationRefused},
      {"c: in lower case into C:", "c:", "C:\\x.GHO", backupLocationRefused},
      {"onto a USB stick", "C:", "E:\\x.GHO", backupLocationRefused},
      {"onto a network drive", "C:", "N:\\x.GHO", backupLocationRefused},
      {"a relative path", "C:", "Bak\\x.GHO", backupLocationRefused},
      {"a hanzi in the folder", "C:", "D:\\备份\\x.GHO", backupPathUnreadable},
      {"a character code page 936 cannot hold", "C:", "D:\\한국.GHO", backupPathUnreadable},
      {"less room than the source uses", "C:", "D:\\x.GHO",
       "备份磁盘的剩余空间可能不足：需要约20.97GB（按所备份分区的已用空间估算），可用10.49GB，请清理磁盘或选择其它磁盘存放镜像文件！",
       [] { fake::machine().drives['D'].freeBytes = std::uint64_t(10) << 30; }},
      {"Windows without a boot menu we know", "C:", "D:\\x.GHO", notice::unsupportedWindows,
       [] { fake::machine().windowsVersion = "10.0"; }},
      {"an SSD and an HDD: the image on the second disk", "C:", "D:\\x.GHO", diskOrderOfD,
       [] { fake::machine().drives['D'].deviceNumber = 1; }},
      {"a USB disk without a volume ahead of the system's disk", "C:", "D:\\x.GHO", diskOrderOfC,
       [] {
         // C: and D: move to disk 1 and disk 0 is given 512 zero bytes, so a disk stands ahead of
         // the system's with none of the arranged drives on it.
         std::filesystem::remove_all(fake::hostPath("E:\\"));
         fake::machine().drives['C'].deviceNumber = 1;
         fake::machine().drives['D'].deviceNumber = 1;
         fake::machine().physicalDisks[0] = std::string(512, '\0');
       }},
      {"no boot files where the machine starts from", "C:", "D:\\x.GHO", notice::bootFilesMissing,
       [] { std::filesystem::remove(fake::hostPath("C:\\bootmgr")); }},
      {"a path the Ghost command cannot hold in DOS", "C:", "D:\\Backup\\System\\StarSail_Bak_153012.GHO",
       notice::imagePathTooLongForDos, [] { std::filesystem::create_directories(fake::hostPath("D:\\Backup\\System")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // gtest calls SetUp once per test, not per row. Without this call a row would inherit the
    // boxes of the one before, and the comparison with exactly one box would fail.
    SetUp();
    arrange();
    c.arrange();
    // Taken after both arrangements, so that files a row adds or removes itself don't count as
    // changes by the backup.
    const auto before = filesOnMachine();
    const StepResult result = backup(c.source, c.image);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.notice, c.notice);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{std::string(c.notice)});
    EXPECT_EQ(filesOnMachine(), before);
    EXPECT_EQ(fake::machine().restartRequests, 0);
    // rfind with position 0 tests for a prefix, so the log line may carry details after the
    // notice.
    EXPECT_EQ(logLines().back().rfind("refused: " + std::string(c.notice), 0), 0u) << logLines().back();
  }
}

TEST_F(BackupPartitionTest, TheRoomIsWeighedAgainstTheSpaceInUseNotWhatAQuotaKeeps) {
  arrange();
  auto& drives = fake::machine().drives;
  // C: 60 GiB with 40 GiB free, of which a quota leaves the caller 5; D: 30 GiB free.
  drives['C'].freeBytes = std::uint64_t(5) << 30;
  // The space in use is the total less what is free for everyone: 60 - 40 = 20 GiB, which fits
  // into D:'s 30. Counting from the caller's 5 GiB would give 55 and a false refusal.
  drives['C'].freeForAllBytes = std::uint64_t(40) << 30;
  drives['D'].freeBytes = std::uint64_t(30) << 30;
  EXPECT_TRUE(checkBackupTarget("C:", "D:\\x.GHO").ok);
  // Now 60 - 25 = 35 GiB are needed and 30 are free. The notice shows KiB divided by a million:
  // 36,700,160 gives 36.7 and 31,457,280 gives 31.46, which is why its figures are larger than the
  // GiB here.
  drives['C'].freeForAllBytes = std::uint64_t(25) << 30;  // 35 GiB in use
  const StepResult tooLittle = checkBackupTarget("C:", "D:\\x.GHO");
  EXPECT_EQ(tooLittle.notice,
            "备份磁盘的剩余空间可能不足：需要约36.7GB（按所备份分区的已用空间估算），可用31.46GB，请清理磁盘或选择其它磁盘存放镜像文件！");
  EXPECT_NE(tooLittle.detail.find(std::to_string(std::uint64_t(35) << 30) + " bytes used on the source"), std::string::npos)
      << tooLittle.detail;
}

TEST_F(BackupPartitionTest, StagesTheDumpWithTheBackupEntryAndRestarts) {
  for (auto [level, switches] : {std::pair{"1", "-z1"}, {"9", "-z9"}}) {
    SCOPED_TRACE(level);
    SetUp();
    arrange();
    EXPECT_TRUE(backup("C:", "D:\\Bak\\x.GHO", level).ok);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{confirmation});
    EXPECT_EQ(fake::kit().boxes.at(0).countdownMs, 10000);
    EXPECT_EQ(readFile("C:\\dos.txt"), std::string("@ECHO OFF\r\nGhost.exe -noide -clone,mode=pdump,src=1:1,dst=\"1:2:\\Bak\\x.GHO\" ") +
                                           switches + " -fro -crcignore -ntc- -ntexact -sure -fx -nousb");
    // arrange() makes no such folder, so the backup has to create it before Ghost can write there.
    EXPECT_TRUE(exists("D:\\Bak"));
    EXPECT_EQ(fake::machine().restartRequests, 1);
    // The menu entry may be written by a started program or by a console command, so both records
    // are searched for its title.
    bool entry = false;
    for (const std::string& call : programCalls()) entry |= call.find("星帆一键备份系统") != std::string::npos;
    for (const std::string& call : fake::machine().consoleCalls) entry |= call.find("星帆一键备份系统") != std::string::npos;
    EXPECT_TRUE(entry);
  }
}

// The backup goes where the machine starts from, as the reinstall does: the System Reserved
// partition of Windows 7 to 10 holds the boot manager, C: holds Windows only.
TEST_F(BackupPartitionTest, OnTheSystemReservedLayoutTheHandOffGoesToItsPartition) {
  arrange();
  std::filesystem::remove(fake::hostPath("C:\\bootmgr"));
  std::filesystem::remove_all(fake::hostPath("C:\\boot"));
  // S: takes partition 1, so C: and D: are declared again one number higher. That shows in the
  // command as src=1:2 and dst=1:3; a stale number would point Ghost at the wrong partition.
  fake::addDrive('C', {0, 2, 2, std::uint64_t(40) << 30, std::uint64_t(60) << 30});
  fake::addDrive('D', {0, 3, 2, std::uint64_t(100) << 30, std::uint64_t(200) << 30});
  fake::addDrive('S', {0, 1, 2, {}});
  writeFile("S:\\bootmgr", "BOOTMGR");
  writeFile("S:\\boot\\BCD", "regf store");
  EXPECT_TRUE(backupPartition("S:", "C:", "C:", "D:\\x.GHO", "SATA", "9", 1).ok);
  EXPECT_EQ(readFile("S:\\dos.txt"),
            "@ECHO OFF\r\nGhost.exe -noide -clone,mode=pdump,src=1:2,dst=\"1:3:\\x.GHO\" -z9 -fro -crcignore -ntc- -ntexact -sure -fx -nousb");
  EXPECT_FALSE(exists("C:\\dos.txt"));
  for (const std::string& call : programCalls()) EXPECT_EQ(call.find("diskpart"), std::string::npos) << call;
  EXPECT_EQ(fake::machine().restartRequests, 1);
}

// A long folder is named by its short form, which DOS can hand to Ghost whole.
TEST_F(BackupPartitionTest, ALongFolderIsNamedByItsShortForm) {
  arrange();
  // With the short name the command from Ghost.exe on is 120 characters; the long folder would
  // make it 142, more than the 127 a DOS command line takes. Only the folder is replaced, x.GHO
  // stays.
  fake::machine().shortNames[fake::pathKey("D:\\A very long backup folder name")] = "D:\\AVERYL~1";
  EXPECT_TRUE(backup("C:", "D:\\A very long backup folder name\\x.GHO").ok);
  EXPECT_EQ(readFile("C:\\dos.txt"),
            "@ECHO OFF\r\nGhost.exe -noide -clone,mode=pdump,src=1:1,dst=\"1:2:\\AVERYL~1\\x.GHO\" -z1 -fro -crcignore -ntc- -ntexact -sure -fx -nousb");
}

TEST_F(BackupPartitionTest, ACancelKeepsTheNewFolderAndWritesNothingElse) {
  arrange();
  // Answer 2 cancels the confirmation box.
  fake::kit().answers = {2};
  const StepResult result = backup("C:", "D:\\New\\x.GHO");
  EXPECT_FALSE(result.ok);
  // A cancel and a refusal both return ok as false; the empty notice is what tells them apart.
  EXPECT_TRUE(result.notice.empty());
  EXPECT_TRUE(exists("D:\\New"));
  EXPECT_FALSE(exists("C:\\dos.txt"));
  EXPECT_EQ(fake::machine().restartRequests, 0);
}

}  // namespace
}  // namespace starsail::test
