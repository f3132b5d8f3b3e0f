// The environment check on the fake machine: a page of its own controls, the machine's
// network, WMI, disks and programs scripted per test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unistd.h>

#include "download/engine_binding.h"
#include "envcheck/environment_check.h"
#include "envcheck/network_probe.h"
#include "platform/files.h"
#include "platform/kit/ui_thread.h"
#include "platform/kit/window.h"
#include "platform/payload.h"
#include "state/app_state.h"
#include "tests/fakes/fake_machine.h"
#include "tests/fakes/fake_payload.h"
#include "tests/fakes/headless_kit.h"
#include "tests/support/fake_server.h"
#include "tests/support/zip_maker.h"
#include "util/codepage.h"

namespace starsail {
namespace {

// The controls as a list of name and kind; whoever uses it defines X to turn each pair into code.
// The names are the ones page() looks up, so a control renamed here must be renamed there.
#define CHECK_PAGE_CONTROLS(X)                                                                          \
  X(netProgress, progressBar) X(netMessage, label) X(netPicture, pictureBox) X(swProgress, progressBar) \
  X(swMessage, label) X(swPicture, pictureBox) X(hwProgress, progressBar) X(hwMessage, label)           \
  X(hwPicture, pictureBox) X(cloud, superButton) X(engineStatus, superButton) X(systemName, label)      \
  X(systemBitness, label) X(systemDrive, label) X(storeRoot, label) X(diskInterface, label)             \
  X(activePartition, label) X(partitionStyle, label) X(recheck, superButton) X(systemList, iconList)    \
  X(status, superButton) X(bootFacts, label) X(storageFacts, label)

// ROW turns each name into the string that c() searches for. The next button stands outside the
// list because it needs a caption and a further value that ROW does not give.
const kit::ControlSpec pageControls[] = {
#define ROW(name, kind) {#name, kit::Kind::kind, "", 0, 0, 0, 10, 10, ""},
    CHECK_PAGE_CONTROLS(ROW)
#undef ROW
    {"next", kit::Kind::superButton, "", 0, 0, 0, 10, 10, "下一步", true},
};

// One MBR disk on SATA with two partitions, C: being the one marked Active. The healthy run must
// find SATA, C: and MBR in this text. SetUp() converts it to code page 936 first, so the check
// also has to decode it.
const char* const probeOutput =
    "DISK: 1 SATA (465.8GB) MBR\r\n"
    "1.1: (60.0GB) [C:\\] Primary NTFS Active Volume l:[系统] free 20.5GB\r\n"
    "1.2: (405.7GB) [D:\\] Primary NTFS l:[数据] free 300.1GB\r\n";

// Reads from the host's own file system, whereas readWholeFile() takes the fake machine's Windows
// paths. A file that can't be opened gives an empty string.
std::string hostFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// One catalogue entry: eight fields joined by a single bar. Entries are joined by a double bar, so
// two of them must give two items in the list. The number goes into the first and the last field
// to keep entries apart.
std::string systemRecord(int n) {
  return "http://pics/" + std::to_string(n) + ".png|Windows 7|说明|大小|版本|http://pics/s.png|安装|win7_" +
         std::to_string(n);
}

// SetUp() scripts a machine on which every row passes, and the tests change the part they are
// about before they run the check. The window belongs to the fixture, so a second run in the same
// test starts with the captions and list items the first one left.
class CheckSequenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The engine binding, the fake machine, the kit and appState() are shared by the whole
    // process. They are put back here so that a test does not depend on the one before it.
    xldl::release();
    fake::resetMachine();
    fake::resetKit();
    fake::resetPayloads();
    kit::initialise();
    appState() = AppState{};
    // The drive the check is expected to choose as store root. The shift makes its size 300 GiB.
    fake::addDrive('D', {0, 2, 2, std::uint64_t(300) << 30});
    // The engine archive: the native engine as xldl.dll, and its folder.
    const auto archive = std::filesystem::temp_directory_path() / ("starsail-engine-" + std::to_string(getpid()) + ".zip");
    // The process id in the archive's name keeps test programs that run at the same time off each
    // other's file.
    ASSERT_TRUE(test::writeZip(archive, {{"xldl.dll", hostFile(STARSAIL_BINARY_DIR "/engine/libxldl.so")},
                                         {"download/", ""},
                                         {"download/xldl.ini", "[engine]\r\n"}}));
    fake::setPayload("download.zip", hostFile(archive));
    // The payload was given the archive's bytes above, so the file on the host is no longer
    // needed.
    std::filesystem::remove(archive);
    // Each tool's content holds its own name, so a test can tell which tool ended up in which
    // file.
    for (const char* tool : {"SHOWDRIVE.EXE", "PECMD.EXE", "omnifs32.exe"}) fake::setPayload(tool, std::string("MZ ") + tool);
    fake::machine().consolePrograms["omnifs32"] = [](const std::string&) { return toCodePage936(probeOutput); };
    // Two empty sectors of 512 bytes. Without a GPT signature at byte 512 the disk has to be
    // reported as MBR.
    fake::machine().physicalDisks[0] = std::string(1024, '\0');
    test::serve("/Daruze/starsail/systemlist.txt", systemRecord(1) + "||" + systemRecord(2));
    test::serve("/Daruze/starsail/updata.ini", "1.5.0.1");
  }
  void TearDown() override {
    // Threads are joined first so that none is still running when the engine is released.
    fake::joinThreads();
    xldl::release();
    fake::resetPayloads();
  }

  // Builds a new page over the same controls. Each row takes its progress bar, message and picture
  // in that order. No reinstallCheck is set, and the hardware row must be able to pass without
  // one.
  CheckPage page() {
    CheckPage p;
    p.network = {c("netProgress"), c("netMessage"), c("netPicture")};
    p.software = {c("swProgress"), c("swMessage"), c("swPicture")};
    p.hardware = {c("hwProgress"), c("hwMessage"), c("hwPicture")};
    p.cloud = c("cloud");
    p.engineStatus = c("engineStatus");
    p.systemName = c("systemName");
    p.systemBitness = c("systemBitness");
    p.systemDrive = c("systemDrive");
    p.storeRoot = c("storeRoot");
    p.diskInterface = c("diskInterface");
    p.activePartition = c("activePartition");
    p.partitionStyle = c("partitionStyle");
    p.bootFacts = c("bootFacts");
    p.storageFacts = c("storageFacts");
    p.next = c("next");
    p.recheck = c("recheck");
    p.systemList = c("systemList");
    p.status = c("status");
    return p;
  }
  kit::Control c(const char* name) { return window.control(name); }
  void run() { runEnvironmentCheck(page()); }
  std::string picture(const char* name) { return c(name).picture(); }
  // The picture's bytes as stored in the payload, which the tests compare with what a control
  // shows.
  static std::string art(const char* name) { return std::string(payload(name)); }

  kit::WindowModel window{{"check", "", 0, 0, 640, 450}, pageControls};
};

TEST_F(CheckSequenceTest, AHealthyMachinePassesEveryRow) {
  run();
  EXPECT_EQ(c("cloud").caption(), "成功连接服务器");
  EXPECT_EQ(c("engineStatus").caption(), "云加速开启成功");
  EXPECT_TRUE(xldl::bound());
  EXPECT_EQ(c("systemName").caption(), "Microsoft Windows 7 旗舰版");
  EXPECT_EQ(c("systemBitness").caption(), "64-bit");
  EXPECT_EQ(c("systemDrive").caption(), "C:");
  EXPECT_EQ(c("storeRoot").caption(), "D:\\");
  EXPECT_EQ(appState().imageStoreRoot, "D:\\");
  EXPECT_EQ(c("diskInterface").caption(), "SATA");
  EXPECT_EQ(c("activePartition").caption(), "C:");
  EXPECT_EQ(c("partitionStyle").caption(), "MBR");
  EXPECT_EQ(appState().diskProbeOutput, probeOutput);  // decoded from code page 936
  for (const char* row : {"netPicture", "swPicture", "hwPicture"}) EXPECT_EQ(picture(row), art("ok.png")) << row;
  for (const char* bar : {"netProgress", "swProgress", "hwProgress"}) EXPECT_EQ(c(bar).value(), 100) << bar;
  for (const char* label : {"netMessage", "swMessage", "hwMessage"}) EXPECT_EQ(c(label).caption(), "") << label;
  EXPECT_FALSE(c("next").disabled());
  EXPECT_FALSE(c("recheck").disabled());
  EXPECT_EQ(c("systemList").iconItemCount(), 2);
  EXPECT_EQ(c("status").caption(), "状态：就绪");
  EXPECT_TRUE(fake::kit().boxes.empty());

  // The engine below the system drive, the archive left in the temporary folder, the tools in
  // the Windows folder, SHOWDRIVE and PECMD started shown and without waiting.
  EXPECT_TRUE(folderExists("C:\\StarSail\\download"));
  EXPECT_EQ(readWholeFile("C:\\StarSail\\download\\xldl.ini"), "[engine]\r\n");
  EXPECT_EQ(readWholeFile(tempFolder() + "download.zip"), std::string(payload("download.zip")));
  EXPECT_EQ(readWholeFile(windowsDirectory() + "\\PECMD.EXE"), "MZ PECMD.EXE");
  EXPECT_EQ(readWholeFile(windowsDirectory() + "\\omnifs32.exe"), "MZ omnifs32.exe");
  // Only SHOWDRIVE and PECMD count here. The disk probe is run for its output and is recorded in
  // consoleCalls instead.
  ASSERT_EQ(fake::machine().programCalls.size(), 2u);
  EXPECT_EQ(fake::machine().programCalls[0].commandLine, "SHOWDRIVE.EXE /?");
  EXPECT_EQ(fake::machine().programCalls[1].commandLine, "PECMD.EXE show -1:-1");
  for (const auto& call : fake::machine().programCalls) EXPECT_FALSE(call.hidden || call.wait) << call.commandLine;
  // The disk probe, then the recovery environment of the machine's facts.
  EXPECT_EQ(fake::machine().consoleCalls,
            (std::vector<std::string>{"omnifs32 info", nativeSystemFolder() + "reagentc.exe /info"}));
}

TEST_F(CheckSequenceTest, NoNetworkFailsTheNetworkRowAndStillTriesTheCatalogue) {
  fake::machine().pingReplyMs = -1;
  // Takes away the catalogue and the version text that SetUp() served, so neither the ping nor
  // HTTP gets an answer.
  fake::machine().httpAnswers.clear();
  run();
  EXPECT_EQ(c("cloud").caption(), "服务器连接失败");
  EXPECT_EQ(c("netMessage").caption(), "网络链接失败");
  EXPECT_EQ(picture("netPicture"), art("fail.png"));
  EXPECT_EQ(c("systemList").iconItemCount(), 0);
  // The catalogue is asked for once even though the network row has failed; the empty list above
  // comes from the missing answer, not from a skipped request.
  EXPECT_EQ(test::requestsOf(test::serverUrl("/Daruze/starsail/systemlist.txt")), 1);
  EXPECT_EQ(c("status").caption(), "状态：就绪");
  EXPECT_TRUE(fake::kit().boxes.empty());
  EXPECT_EQ(picture("swPicture"), art("ok.png"));  // the rest of the check goes on
  EXPECT_FALSE(c("next").disabled());
}

// The row passes on the catalogue server's HTTP answer alone; without one the ping tells a
// dead network from a host whose service is down, a reply under 1 ms counting as a reply.
TEST_F(CheckSequenceTest, TheNetworkRowPassesOnTheServersAnswerAndNamesWhatFailed) {
  struct Case {
    const char* name;
    std::optional<HttpAnswer> versionAnswer;  // none: the fixture's 200 with the version text
    // Here -1 means no reply at all, while 0 is a reply that took less than a millisecond and must
    // count as one.
    int pingReplyMs;
    bool passes;
    const char* message;
    // Zero where the server answered: the ping is sent to explain a failure, not to decide whether
    // the row passes.
    std::size_t pings;
  };
  const HttpAnswer down{HttpFailure::unreachable};
  // The first two rows differ in the ping alone and both pass. A 503 is an answer, yet it counts
  // as a service that is down, just like no connection or a timeout; what separates the two
  // failure messages is whether the host replies to the ping.
  const Case cases[] = {
      {"answer, ICMP dropped", std::nullopt, -1, true, "", 0},
      {"answer, ping replies", std::nullopt, 7, true, "", 0},
      {"no service, host replies", down, 7, false, serviceDownText, 1},
      {"no service, host replies under 1 ms", down, 0, false, serviceDownText, 1},
      {"service answers 503, host replies", HttpAnswer{HttpFailure::none, 503, {}, "busy"}, 3, false, serviceDownText, 1},
      {"service silent past the deadline", HttpAnswer{HttpFailure::timedOut}, 3, false, serviceDownText, 1},
      {"nothing answers", down, -1, false, "网络链接失败", 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The cases share one machine, so the log must be emptied for the count at the end to cover
    // this case alone.
    fake::machine().pings.clear();
    fake::machine().pingReplyMs = k.pingReplyMs;
    // A response set here takes the place of the fixture's version text. Erasing it lets that text
    // answer again, which the cases without a versionAnswer need.
    fake::machine().httpResponses.erase(test::serverUrl("/Daruze/starsail/updata.ini"));
    if (k.versionAnswer)
      fake::machine().httpResponses[test::serverUrl("/Daruze/starsail/updata.ini")] = [a = *k.versionAnswer](const std::string&) { return a; };
    run();
    EXPECT_EQ(c("cloud").caption(), k.passes ? "成功连接服务器" : "服务器连接失败");
    EXPECT_EQ(c("netMessage").caption(), k.message);
    EXPECT_EQ(picture("netPicture"), art(k.passes ? "ok.png" : "fail.png"));
    EXPECT_EQ(fake::machine().pings.size(), k.pings);
  }
}

TEST_F(CheckSequenceTest, WithoutAnEngineTheSoftwareRowFails) {
  // With no archive there is nothing to unpack, so no folder may appear and nothing is bound.
  // Unlike an empty disk probe, this fails its row without ending the run.
  fake::removePayload("download.zip");
  run();
  EXPECT_EQ(c("engineStatus").caption(), "云加速开启失败");
  EXPECT_EQ(c("swMessage").caption(), "云加速开启失败");
  EXPECT_EQ(picture("swPicture"), art("fail.png"));
  EXPECT_FALSE(xldl::bound());
  EXPECT_FALSE(folderExists("C:\\StarSail\\download"));
  EXPECT_FALSE(c("next").disabled());  // the check goes on
}

TEST_F(CheckSequenceTest, AnUnpackedEngineIsNotUnpackedAgainButStartedOnEveryRun) {
  run();
  ASSERT_TRUE(xldl::bound());
  // Unbinds the engine so that the second run has to start it again. With the payload gone too,
  // success can only come from the files the first run unpacked, and the changed ini file would
  // not survive a second unpacking.
  xldl::release();
  ASSERT_TRUE(writeWholeFile("C:\\StarSail\\download\\xldl.ini", "changed"));
  fake::removePayload("download.zip");
  run();
  EXPECT_EQ(readWholeFile("C:\\StarSail\\download\\xldl.ini"), "changed");
  EXPECT_EQ(c("engineStatus").caption(), "云加速开启成功");
}

TEST_F(CheckSequenceTest, EmptyProbeOutputEndsTheRunWithTheMessage) {
  // Leaves omnifs32 without a script, so the disk probe returns no text.
  fake::machine().consolePrograms.clear();
  run();
  ASSERT_EQ(fake::kit().boxes.size(), 1u);
  EXPECT_EQ(fake::kit().boxes[0].text, "未能获取磁盘信息，请重新检测！");
  EXPECT_EQ(fake::kit().boxes[0].buttons, std::vector<std::string>{"我知道了"});
  // The run stops in the middle of the hardware row, so the bar stays at 30 and the picture stays
  // busy. The next button remains disabled, while recheck is enabled so that the user can try
  // again.
  EXPECT_EQ(c("hwProgress").value(), 30);
  EXPECT_EQ(picture("hwPicture"), art("busy.gif"));
  EXPECT_TRUE(c("next").disabled());
  EXPECT_FALSE(c("recheck").disabled());
  EXPECT_EQ(c("diskInterface").caption(), "");
}

// A GPT disk takes WIM and ESD images: the row passes and says so; it fails only when the
// machine can take no image at all (UEFI without an EFI system partition).
TEST_F(CheckSequenceTest, AGptDiskIsReportedAndTheUserMayGoOn) {
  std::string disk(1024, '\0');
  // A GPT header sits in the second 512-byte sector and starts with these eight characters.
  // Replacing eight bytes with eight keeps the disk at 1024 bytes.
  disk.replace(512, 8, "EFI PART");
  fake::machine().physicalDisks[0] = disk;
  run();
  EXPECT_EQ(c("partitionStyle").caption(), "GPT");
  EXPECT_EQ(c("hwMessage").caption(), "");
  EXPECT_EQ(picture("hwPicture"), art("ok.png"));
  EXPECT_NE(c("storageFacts").caption().find("可安装：WIM/ESD镜像"), std::string::npos);
  EXPECT_FALSE(c("next").disabled());
  EXPECT_FALSE(c("recheck").disabled());

  // The same GPT disk, now under UEFI firmware. With no EFI system partition there is no place for
  // boot files, so the row fails, though the user may still go on.
  fake::machine().firmware = {FirmwareType::uefi, true};
  run();
  EXPECT_EQ(c("hwMessage").caption(), "未找到EFI系统分区，无法写入启动文件");
  EXPECT_EQ(picture("hwPicture"), art("fail.png"));
  EXPECT_FALSE(c("next").disabled());
}

// A machine the reinstall could not be staged on says so at the check, before any download;
// the user may still go on to the lists (tools and software are not affected).
TEST_F(CheckSequenceTest, AMachineThatCannotTakeAReinstallFailsTheHardwareRow) {
  CheckPage p = page();
  std::string askedWithActive;
  // Notes the caption at the moment of the call, which proves the order of the steps. The returned
  // text is the reason: when it is not empty, the row fails and shows it as its message.
  p.reinstallCheck = [&] {
    askedWithActive = c("activePartition").caption();
    return std::string("未含DOS引导组件，不能安装Ghost镜像");
  };
  // Called directly because run() would build its own page without the callback.
  runEnvironmentCheck(p);
  EXPECT_EQ(askedWithActive, "C:");  // asked once the facts are on the page
  EXPECT_EQ(c("hwMessage").caption(), "未含DOS引导组件，不能安装Ghost镜像");
  EXPECT_EQ(picture("hwPicture"), art("fail.png"));
  EXPECT_FALSE(c("next").disabled());
}

TEST_F(CheckSequenceTest, NoActivePartitionIsReportedAndKeepsTheEarlierCaption) {
  // Differs from any drive in the probe's output, so the test can tell a caption left alone from
  // one that was cleared or rewritten.
  c("activePartition").setCaption("E:");
  // C: is listed without the word Active. The disk line is still complete, so the interface must
  // be read as IDE even though the row fails.
  fake::machine().consolePrograms["omnifs32"] = [](const std::string&) {
    return std::string("DISK: 1 IDE (74.5GB) MBR\r\n1.1: (20.0GB) [C:\\] Primary NTFS l:[]\r\n");
  };
  run();
  EXPECT_EQ(c("hwMessage").caption(), "无法获取活动分区");
  EXPECT_EQ(c("activePartition").caption(), "E:");
  EXPECT_EQ(c("diskInterface").caption(), "IDE");
  EXPECT_EQ(picture("hwPicture"), art("fail.png"));
  EXPECT_FALSE(c("next").disabled());
}

TEST_F(CheckSequenceTest, ARecheckWithAFilledListDoesNotLoadItAgainAndClearsOldMessages) {
  fake::machine().pingReplyMs = -1;
  fake::machine().httpAnswers.clear();
  run();
  ASSERT_EQ(c("netMessage").caption(), "网络链接失败");
  // The list has to be empty here, or the next run would have no reason to load it.
  ASSERT_EQ(c("systemList").iconItemCount(), 0);

  fake::machine().pingReplyMs = 3;
  test::serve("/Daruze/starsail/systemlist.txt", systemRecord(1) + "||" + systemRecord(2));
  test::serve("/Daruze/starsail/updata.ini", "1.5.0.1");
  run();  // the network is back: the empty list loads now
  EXPECT_EQ(c("netMessage").caption(), "");
  EXPECT_EQ(picture("netPicture"), art("ok.png"));
  EXPECT_EQ(c("systemList").iconItemCount(), 2);

  run();  // filled: not loaded again
  EXPECT_EQ(c("systemList").iconItemCount(), 2);
  // Two requests in three runs: the first failed, the second filled the list, and the third found
  // items and sent none.
  EXPECT_EQ(test::requestsOf(test::serverUrl("/Daruze/starsail/systemlist.txt")), 2);
}

TEST_F(CheckSequenceTest, NoSecondFixedDriveKeepsTheStoreRoot) {
  // Leaves no drive that qualifies, as D: is gone and E: is not a fixed disk. The store root set
  // beforehand must then survive, and its label stays empty because nothing was chosen.
  std::filesystem::remove_all(fake::hostPath("D:\\"));
  fake::addDrive('E', {0, 3, 4, std::uint64_t(4) << 30});  // a CD-ROM
  appState().imageStoreRoot = "F:\\";
  run();
  EXPECT_EQ(appState().imageStoreRoot, "F:\\");
  EXPECT_EQ(c("storeRoot").caption(), "");
}

TEST_F(CheckSequenceTest, WithoutWmiTheDriveOfTheWindowsFolderStandsIn) {
  // The name and bitness then show "0", but the system drive must still be right, because the
  // engine is unpacked below it.
  fake::machine().wmiUp = false;
  run();
  EXPECT_EQ(c("systemName").caption(), "0");
  EXPECT_EQ(c("systemBitness").caption(), "0");
  EXPECT_EQ(c("systemDrive").caption(), "C:");
  EXPECT_TRUE(folderExists("C:\\StarSail\\download"));
}

}  // namespace
}  // namespace starsail
