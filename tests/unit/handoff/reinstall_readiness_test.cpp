// What the check learns before any download: whether a reinstall of the system drive could be
// staged here, and the words the hardware row shows when it could not. Nothing is written.
#include <filesystem>
#include <fstream>
#include <functional>

#include "handoff/notice.h"
#include "handoff/preflight/reinstall_readiness.h"
#include "state/app_state.h"
#include "tests/fakes/fake_machine.h"
#include "tests/fakes/fake_payload.h"
#include "tests/support/handoff_fixture.h"

namespace starsail::test {
namespace {

using ReinstallReadinessTest = HandOffTest;

TEST_F(ReinstallReadinessTest, TheCheckKnowsBeforeTheDownload) {
  // Windows 7 to 10 on MBR: C: holds Windows only, partition 1 of the disk the boot files.
  auto systemReserved = [] {
    std::filesystem::remove(fake::hostPath("C:\\bootmgr"));
    std::filesystem::remove_all(fake::hostPath("C:\\boot"));
    fake::addDrive('C', {0, 2, 2, {}});
    appState().diskProbeOutput = "DISK: 1 SATA (465.8GB) MBR\r\n1.1: (100.0MB) Primary NTFS Active Volume l:[System Reserved]\r\n";
    fake::addLetterlessPartition(0, 1);
    std::ofstream(fake::letterlessPath(0, 1, "\\bootmgr")) << "BOOTMGR";
    std::filesystem::create_directories(fake::letterlessPath(0, 1, "\\boot"));
    std::ofstream(fake::letterlessPath(0, 1, "\\boot\\BCD")) << "regf store";
  };
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string activePartition;
    std::string notice;  // empty: the reinstall can be staged
    std::string brief;
  } cases[] = {
      {"Windows 7 with its boot files on C:", [] {}, "C:", "", ""},
      {"the System Reserved partition without a letter", systemReserved, ":", "", ""},
      {"a development build", [] { fake::removePayload("smldr"); }, "C:", std::string(notice::developmentBuild),
       "未含DOS引导组件，不能安装Ghost镜像"},
      {"Windows 8.1 and later report no known boot menu", [] { fake::machine().windowsVersion = "6.3"; }, "C:",
       std::string(notice::unsupportedWindows), "当前系统版本不支持重装"},
      {"no boot files anywhere",
       [] {
         std::filesystem::remove(fake::hostPath("C:\\bootmgr"));
         fake::addDrive('S', {0, 2, 2, {}});
       },
       "S:", std::string(notice::bootFilesMissing), "未找到系统启动文件"},
      {"the system on a second disk", [] {
         fake::addDrive('C', {1, 1, 2, {}});
         fake::addDrive('D', {0, 1, 2, {}});
       },
       "C:", notice::diskOrderUncertain("C:", 1, 1, 2), "多块磁盘，请先断开其它磁盘"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    makeWin7Machine();
    c.arrange();
    const auto before = filesOnMachine();
    const StepResult ready = reinstallReadiness(c.activePartition, "C:");
    EXPECT_EQ(ready.ok, c.notice.empty());
    EXPECT_EQ(ready.notice, c.notice);
    EXPECT_EQ(ready ? std::string() : readinessBrief(ready), c.brief);
    EXPECT_EQ(filesOnMachine(), before);
    EXPECT_TRUE(programCalls().empty());
    EXPECT_TRUE(fake::machine().lentLetters.empty());
  }
}

}  // namespace
}  // namespace starsail::test
