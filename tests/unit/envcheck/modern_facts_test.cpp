// The machine facts of the modern route on the fake machine, and the routes they open.
#include <gtest/gtest.h>

#include <fstream>

#include "envcheck/machine_routes.h"
#include "envcheck/modern_facts.h"
#include "util/codepage.h"
#include "platform/files.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {
namespace {

constexpr std::uint64_t MiB = std::uint64_t(1) << 20, GiB = std::uint64_t(1) << 30;
const char* const basicData = "ebd0a0a2-b9e5-4433-87c0-68b6b72699c7";
const char* const espGuid = "c12a7328-f81f-11d2-ba4b-00a0c93ec93b";

// Consecutive partitions: the ESP starts at 1 MiB and takes 100 MiB, so the next one starts at 101
// MiB, and 16 MiB later the data partition starts at 117 MiB. The ESP has to stay first in the
// list, because the firmware test compares the size it found with partitions[0].
DiskLayout gptWithEsp() {
  return {PartitionStyle::gpt,
          {{1, MiB, 100 * MiB, espGuid}, {2, 101 * MiB, 16 * MiB, "e3c9e316-0b5c-4db8-817d-f92df00215ae"},
           {3, 117 * MiB, 200 * GiB, basicData}, {4, 201 * GiB, 600 * MiB, "de94bba4-06d1-4d40-a16a-bfd50179d6ac"}}};
}
// An MBR entry has no type GUID, so that field is empty and the type byte 0x07 identifies the
// partition instead. The last field sets its boot flag.
DiskLayout mbr() { return {PartitionStyle::mbr, {{1, MiB, 100 * GiB, "", 0x07, true}}}; }

// The location line is the only place that names the disk and partition. The recovery test expects
// disk 0 and partition 4 to be parsed out of "harddisk0\partition4".
const char* const reagentcEnglish =
    "\r\nWindows Recovery Environment (Windows RE) and system reset configuration\r\nInformation:\r\n\r\n"
    "    Windows RE status:         Enabled\r\n"
    "    Windows RE location:       \\\\?\\GLOBALROOT\\device\\harddisk0\\partition4\\Recovery\\WindowsRE\r\n"
    "    Boot Configuration Data (BCD) identifier: 7e8f5a62-0b0e-11ee-a5b5-c8d3ffd2f1a5\r\n"
    "    Recovery image location:   \r\n    Recovery image index:      0\r\n\r\nREAGENTC.EXE: Operation Successful.\r\n";

class ModernFactsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::resetMachine();
    fake::machine().drives['C'] = fake::DriveFacts{0, 3};
  }
  // The lambda captures the text by value, because it is called later, when the parameter no
  // longer exists. A second call within a test replaces the earlier answer, as both use the same
  // key.
  void reagentc(std::string output) {
    fake::machine().consolePrograms["reagentc.exe"] = [output](const std::string&) { return output; };
  }
  // Writes below the native system folder as the fake machine maps it to the host. The folder is
  // created first, since an ofstream does not create one. Opening the file truncates it, so a
  // later call replaces the earlier XML, and binary mode keeps the CR LF line ends as given.
  void reAgentXml(const std::string& text) {
    const auto path = fake::hostPath(nativeSystemFolder() + "Recovery\\ReAgent.xml");
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
};

// The ESP is found by its type GUID on a GPT disk and by type byte 0xEF on an MBR disk. The boot
// text has a Secure Boot part in the UEFI rows only, where a missing value reads as unknown and
// not as off.
TEST_F(ModernFactsTest, FirmwareDiskAndEspOfTheSystemDisk) {
  struct Case {
    const char* name;
    FirmwareFacts firmware;
    DiskLayout layout;
    PartitionStyle style;
    int espPartition;  // 0: none
    const char* bootText;
  } cases[] = {
      {"UEFI, Secure Boot on, GPT", {FirmwareType::uefi, true}, gptWithEsp(), PartitionStyle::gpt, 1,
       "UEFI · GPT · 安全启动：开启"},
      {"UEFI, Secure Boot off", {FirmwareType::uefi, false}, gptWithEsp(), PartitionStyle::gpt, 1,
       "UEFI · GPT · 安全启动：关闭"},
      {"BIOS, MBR", {FirmwareType::bios, std::nullopt}, mbr(), PartitionStyle::mbr, 0, "BIOS · MBR"},
      {"UEFI on MBR with a 0xEF partition", {FirmwareType::uefi, std::nullopt},
       {PartitionStyle::mbr, {{1, MiB, 260 * MiB, "", 0xEF}, {2, 261 * MiB, 90 * GiB, "", 0x07}}}, PartitionStyle::mbr,
       1, "UEFI · MBR · 安全启动：未知"},
      {"a disk that cannot be read", {FirmwareType::unknown, std::nullopt}, {}, PartitionStyle::unknown, 0,
       "未知 · 未知"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake::machine().firmware = c.firmware;
    // Assigning the whole map drops the layout of the previous case, so the last row really sees
    // an unknown partition style.
    fake::machine().diskLayouts = {{0, c.layout}};
    // The drive is passed in lower case on purpose: the facts must hold it as 'C', and the lookup
    // of its disk must still succeed.
    const ModernFacts facts = gatherModernFacts('c');
    EXPECT_EQ(facts.systemDrive, 'C');
    EXPECT_EQ(facts.systemDisk, 0);
    EXPECT_EQ(facts.firmware.type, c.firmware.type);
    EXPECT_EQ(facts.style, c.style);
    // Stops the test on a mismatch. The block below then runs exactly for the rows that expect an
    // ESP.
    ASSERT_EQ(facts.esp.has_value(), c.espPartition != 0);
    if (facts.esp) {
      EXPECT_EQ(facts.esp->partition, c.espPartition);
      EXPECT_EQ(facts.esp->disk, 0);
      // Valid because both layouts with an ESP list it first: 100 MiB in the GPT layout, 260 MiB
      // in the MBR one.
      EXPECT_EQ(facts.esp->bytes, c.layout.partitions[0].length);
    }
    EXPECT_EQ(bootFactsText(facts), c.bootText);
  }
}

// Disk 0 has an ESP, but C: lies on disk 1, which holds a data partition only. The result must
// therefore have no ESP; taking the one from disk 0 would mean boot files on a disk Windows does
// not run from.
TEST_F(ModernFactsTest, TheEspIsLookedForOnTheDiskWindowsRunsFrom) {
  fake::machine().drives['C'] = fake::DriveFacts{1, 3};
  fake::machine().diskLayouts = {{0, gptWithEsp()}, {1, {PartitionStyle::gpt, {{1, MiB, 90 * GiB, basicData}}}}};
  const ModernFacts facts = gatherModernFacts('C');
  EXPECT_EQ(facts.systemDisk, 1);
  EXPECT_FALSE(facts.esp);
}

// Walks through the sources in order of preference: reagentc first, ReAgent.xml when reagentc
// gives nothing, and the state "missing" when neither is there. The steps build on each other,
// since each one removes or replaces what the step before had set up.
TEST_F(ModernFactsTest, RecoveryEnvironmentFromReagentcOrReAgentXml) {
  reagentc(reagentcEnglish);
  RecoveryFacts r = gatherModernFacts('C').recovery;
  EXPECT_EQ(r.state, RecoveryState::enabled);
  EXPECT_EQ(r.source, "reagentc");
  EXPECT_EQ(r.disk, 0);
  EXPECT_EQ(r.partition, 4);
  // The image path is the reported folder with "\winre.wim" appended.
  EXPECT_EQ(r.imagePath(), "\\\\?\\GLOBALROOT\\device\\harddisk0\\partition4\\Recovery\\WindowsRE\\winre.wim");
  // The tool is started by its full path in the native system folder, while the fake finds its
  // script under the bare file name.
  EXPECT_EQ(fake::machine().consoleCalls.back(), nativeSystemFolder() + "reagentc.exe /info");

  // Chinese Windows prints its console text in code page 936.
  reagentc(toCodePage936("    Windows RE 状态：          已禁用\r\n    Windows RE 位置:\r\n"));
  // Both the label and the status are Chinese here, so this passes only if the output is decoded
  // from code page 936 and the Chinese word for disabled is recognised. The empty location line
  // must give an empty string.
  r = gatherModernFacts('C').recovery;
  EXPECT_EQ(r.state, RecoveryState::disabled);
  EXPECT_EQ(r.location, "");

  // Without reagentc: ReAgent.xml.
  fake::machine().consolePrograms.erase("reagentc.exe");
  // The path in the XML names no disk or partition; the byte offset tells where the partition
  // starts. 214748364800 is 200 GiB, which does not fit in 32 bits. State 1 means enabled.
  reAgentXml("<?xml version='1.0' encoding='utf-8'?>\r\n<WindowsRE version=\"2.0\"><WinreBCD id=\"{x}\"/>"
             "<WinreLocation path=\"\\Recovery\\WindowsRE\" id=\"0\" offset=\"214748364800\" guid=\"{y}\"/>"
             "<InstallState state=\"1\"/></WindowsRE>");
  r = gatherModernFacts('C').recovery;
  EXPECT_EQ(r.state, RecoveryState::enabled);
  EXPECT_EQ(r.source, "ReAgent.xml");
  EXPECT_EQ(r.location, "\\Recovery\\WindowsRE");
  EXPECT_EQ(r.partitionOffset, 214748364800u);

  // An existing file with state 0 means disabled, which is a different result from having no file
  // at all.
  reAgentXml("<WindowsRE><WinreLocation path=\"\" offset=\"0\"/><InstallState state=\"0\"/></WindowsRE>");
  EXPECT_EQ(gatherModernFacts('C').recovery.state, RecoveryState::disabled);

  // Neither: no recovery environment on this machine.
  std::filesystem::remove(fake::hostPath(nativeSystemFolder() + "Recovery\\ReAgent.xml"));
  // With no location the image path must be empty too, and not a bare "\winre.wim".
  r = gatherModernFacts('C').recovery;
  EXPECT_EQ(r.state, RecoveryState::missing);
  EXPECT_EQ(r.imagePath(), "");
}

// Tells "off" from "unknown". E: is a store drive without an entry in the BitLocker map and counts
// as off, while F: is not a store drive at all, so asking for it gives unknown.
TEST_F(ModernFactsTest, BitLockerOfTheSystemDriveAndOfEveryStoreDrive) {
  fake::addDrive('D', fake::DriveFacts{0, 5});
  fake::addDrive('E', fake::DriveFacts{1, 1});
  fake::addDrive('F', fake::DriveFacts{2, 1, 1});  // removable: never a store drive
  fake::machine().bitLocker = {{'C', BitLockerState::on}, {'D', BitLockerState::locked}};
  const ModernFacts facts = gatherModernFacts('C');
  EXPECT_EQ(facts.systemBitLocker, BitLockerState::on);
  // C:, D: and E: are listed. The system drive counts as a store drive here, and the removable F:
  // is left out.
  ASSERT_EQ(facts.storeDrives.size(), 3u);
  EXPECT_EQ(facts.bitLockerOf('d'), BitLockerState::locked);
  EXPECT_EQ(facts.bitLockerOf('E'), BitLockerState::off);
  EXPECT_EQ(facts.bitLockerOf('F'), BitLockerState::unknown);
  // The recovery part reads "none" because this test sets up neither reagentc nor ReAgent.xml.
  EXPECT_EQ(storageFactsText(facts), "恢复环境：无 · BitLocker：C:开启 D:已锁定 E:关闭");
  EXPECT_EQ(facts.architecture, 9);
}

// In these rows Ghost images need an MBR disk and firmware that is not UEFI. WIM/ESD images are
// refused only for UEFI without an ESP, since there is nowhere to put the boot files; BIOS with
// GPT takes them even without one.
TEST(MachineRoutes, WhichImagesAMachineCanTake) {
  struct Case {
    const char* name;
    FirmwareType firmware;
    PartitionStyle style;
    bool esp;
    bool ghost, modern;
    const char* text;
  } cases[] = {
      {"BIOS and MBR: both", FirmwareType::bios, PartitionStyle::mbr, false, true, true,
       "可安装：Ghost镜像、WIM/ESD镜像"},
      {"UEFI and GPT with its ESP", FirmwareType::uefi, PartitionStyle::gpt, true, false, true, "可安装：WIM/ESD镜像"},
      {"UEFI without an ESP: nothing", FirmwareType::uefi, PartitionStyle::gpt, false, false, false,
       "无法安装：未找到EFI系统分区，无法写入启动文件"},
      {"BIOS with a GPT system disk", FirmwareType::bios, PartitionStyle::gpt, false, false, true,
       "可安装：WIM/ESD镜像"},
      {"unknown firmware on GPT starts through UEFI", FirmwareType::unknown, PartitionStyle::gpt, true, false, true,
       "可安装：WIM/ESD镜像"},
      {"unknown firmware on MBR", FirmwareType::unknown, PartitionStyle::mbr, false, true, true,
       "可安装：Ghost镜像、WIM/ESD镜像"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModernFacts facts;
    facts.firmware.type = c.firmware;
    facts.style = c.style;
    if (c.esp) facts.esp = EspFacts{0, 1, MiB, 100 * MiB};
    facts.architecture = 9;
    const MachineRoutes r = machineRoutes(facts);
    EXPECT_EQ(r.ghost, c.ghost);
    EXPECT_EQ(r.modern, c.modern);
    // The refusal text and the flag must agree: a reason is present exactly when the Ghost route
    // is closed.
    EXPECT_EQ(r.ghost, r.ghostRefusal.empty());
    EXPECT_EQ(routesText(r), c.text);
  }
}

// routeRefusalFor takes only a file name and judges it by the facts remembered last, so they have
// to be stored before it is called.
TEST(MachineRoutes, AnImageIsRefusedByTheRouteItsFileNameTakes) {
  rememberModernFacts(ModernFacts{{FirmwareType::uefi, true}, 'C', 0, PartitionStyle::gpt, EspFacts{0, 1, MiB, MiB}});
  ModernFacts facts = *latestModernFacts();
  facts.architecture = 9;
  // Stores the changed copy again, because changing the local copy alone does not change the
  // remembered facts.
  rememberModernFacts(facts);
  EXPECT_EQ(routeRefusalFor("Win7_x64.GHO"), "Ghost镜像需要BIOS（传统）启动，本机为UEFI启动");
  EXPECT_EQ(routeRefusalFor("install.WIM"), "");
  EXPECT_EQ(routeRefusalFor("install.esd"), "");
  // Only the last extension counts, so "x.wim.gho" is a Ghost image. A name that is nothing but an
  // extension is still recognised.
  EXPECT_EQ(imageKindOf("x.wim.gho"), ImageKind::ghost);
  EXPECT_EQ(imageKindOf(".esd"), ImageKind::modern);
}

}  // namespace
}  // namespace starsail
