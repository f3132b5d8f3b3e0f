// The checks before a WIM or ESD edition is handed on.
#include <gtest/gtest.h>

#include "modern/modern_preflight.h"

namespace starsail {
namespace {

// Cast to 64 bits before the shift, so that products such as 500 * GiB do not overflow a 32-bit
// type.
constexpr std::uint64_t GiB = std::uint64_t(1) << 30;

// An empty totalBytes stands for an edition whose unpacked size is not known. The build number is
// what separates Windows 10 (19045) from Windows 11 (22631) in these tests.
wim::WimImage edition(wim::Architecture arch, unsigned build, std::optional<std::uint64_t> totalBytes) {
  wim::WimImage image;
  image.index = 1;
  image.arch = arch;
  image.version = wim::WindowsVersion{10, 0, build};
  image.totalBytes = totalBytes;
  return image;
}

// `arch` takes the processor codes Windows reports: 0 is x86, 9 is x64, 12 is ARM64. The store
// drives cover the BitLocker states on, off, locked and suspended. C: and F: are both on, so they
// differ just in C: being the system drive.
ModernFacts machine(FirmwareType firmware, int arch = 9) {
  ModernFacts facts;
  facts.firmware.type = firmware;
  facts.systemDrive = 'C';
  facts.architecture = arch;
  facts.storeDrives = {{'C', BitLockerState::on}, {'D', BitLockerState::off}, {'E', BitLockerState::locked},
                       {'F', BitLockerState::on}, {'G', BitLockerState::suspended}};
  return facts;
}

// Returns a reference into `p`, so the preflight must outlive its use; a temporary lasts to the
// end of the full expression, which is enough for a single EXPECT. A missing subject throws, so a
// check that was dropped or renamed fails the test.
const PreflightCheck& check(const ModernPreflight& p, std::string_view subject) {
  for (const PreflightCheck& c : p.checks)
    if (c.subject == subject) return c;
  throw std::runtime_error("no check " + std::string(subject));
}

TEST(ModernPreflight, Architecture) {
  using A = wim::Architecture;
  struct Case {
    const char* name;
    A image;
    FirmwareType firmware;
    int machineArch;
    bool passes;
  } cases[] = {
      {"x64 on x64", A::x64, FirmwareType::uefi, 9, true},
      {"x86 on a 64-bit UEFI machine cannot start", A::x86, FirmwareType::uefi, 9, false},
      {"x86 on a 64-bit BIOS machine starts", A::x86, FirmwareType::bios, 9, true},
      {"x64 on an x86 processor", A::x64, FirmwareType::bios, 0, false},
      {"x64 on ARM64", A::x64, FirmwareType::uefi, 12, false},
      {"an image without its architecture", A::unknown, FirmwareType::uefi, 9, false},
  };
  for (const Case& c : cases) {
    // The other checks are arranged to pass: 20 GiB against 100 GiB free, an unencrypted D: and a
    // Windows 10 build. That is why the overall result below must equal the architecture's own.
    const ModernPreflight p =
        checkModernImage(machine(c.firmware, c.machineArch), edition(c.image, 19045, 20 * GiB), {"D:\\x.wim", 'C', 100 * GiB});
    EXPECT_EQ(check(p, "处理器架构").passed, c.passes) << c.name;
    EXPECT_EQ(p.passed(), c.passes) << c.name;
  }
  const ModernPreflight refused = checkModernImage(machine(FirmwareType::uefi), edition(A::x86, 19045, GiB), {"D:\\x.wim", 'C', 100 * GiB});
  EXPECT_EQ(refused.refusal(), "镜像为x86，本机为x64：UEFI启动的64位电脑无法启动32位系统，请选择64位镜像");
}

TEST(ModernPreflight, TheEditionMustFitTheTargetWithItsReserve) {
  const ModernFacts facts = machine(FirmwareType::uefi);
  const auto withFree = [&](std::uint64_t free, std::optional<std::uint64_t> total) {
    return checkModernImage(facts, edition(wim::Architecture::x64, 19045, total), {"D:\\x.wim", 'C', free});
  };
  // The limit is inclusive: an edition of 20 GiB needs 22 GiB, and exactly 22 GiB free passes.
  EXPECT_TRUE(withFree(22 * GiB, 20 * GiB).passed());
  // One byte short is refused, although the notice shows 23.07GB for both the free and the needed
  // space. Its GB is 1,024,000,000 bytes: 20 GiB gives 20.97 and 22 GiB gives 23.07.
  const ModernPreflight tight = withFree(22 * GiB - 1, 20 * GiB);
  EXPECT_FALSE(tight.passed());
  EXPECT_EQ(tight.refusal(), "安装后约20.97GB，C:盘可用23.07GB，至少需要23.07GB，请清理C:盘后重试");
  // Without a known size the fit cannot be shown, so even 500 GiB free does not pass.
  EXPECT_FALSE(withFree(500 * GiB, std::nullopt).passed());
}

TEST(ModernPreflight, TheImageDriveMustBeReadableWhereTheReinstallRuns) {
  const ModernFacts facts = machine(FirmwareType::uefi);
  struct Case {
    const char* path;
    bool passes;
  } cases[] = {
      {"C:\\x.wim", true},   // the system drive: the recovery environment unlocks it with the TPM
      {"D:\\x.wim", true},   // not encrypted
      {"E:\\x.wim", false},  // locked
      {"F:\\x.wim", false},  // encrypted data drive: closed to the recovery environment
      {"G:\\x.wim", true},   // protection suspended: readable
  };
  for (const Case& c : cases) {
    // A 1 GiB x64 edition with 100 GiB free leaves BitLocker as the one check that can refuse.
    const ModernPreflight p = checkModernImage(facts, edition(wim::Architecture::x64, 19045, GiB), {c.path, 'C', 100 * GiB});
    EXPECT_EQ(check(p, "BitLocker").passed, c.passes) << c.path;
    EXPECT_EQ(p.passed(), c.passes) << c.path;
  }
  const ModernPreflight locked = checkModernImage(facts, edition(wim::Architecture::x64, 19045, GiB), {"E:\\x.wim", 'C', 100 * GiB});
  EXPECT_EQ(locked.refusal(), "镜像所在的E:盘被BitLocker锁定，请先解锁该盘，或把镜像放到未加密的分区后重试");
}

TEST(ModernPreflight, Windows11WithoutUefiInformsAndDoesNotRefuse) {
  const auto on = [](FirmwareType firmware, unsigned build) {
    return checkModernImage(machine(firmware), edition(wim::Architecture::x64, build, GiB), {"D:\\x.wim", 'C', 100 * GiB});
  };
  const ModernPreflight bios11 = on(FirmwareType::bios, 22631);
  EXPECT_TRUE(bios11.passed());
  // The check itself fails while the preflight passes: a failed check need not refuse. The list
  // marks such a one with "!".
  EXPECT_FALSE(check(bios11, "Windows 11").passed);
  EXPECT_NE(bios11.listText().find("! Windows 11：Windows 11 需要UEFI启动"), std::string::npos);
  EXPECT_TRUE(check(on(FirmwareType::uefi, 22631), "Windows 11").passed);
  // For a Windows 10 build the check stays in the list and reads as not applicable; leaving it out
  // would make `check` throw.
  EXPECT_EQ(check(on(FirmwareType::bios, 19045), "Windows 11").text, "不适用");
  // Every check is listed, passed ones too.
  EXPECT_EQ(on(FirmwareType::uefi, 22631).listText(),
            "✓ 处理器架构：镜像为x64，本机为x64\r\n✓ 磁盘空间：安装后约1.05GB，C:盘可用104.86GB\r\n"
            "✓ BitLocker：镜像所在的D:盘：关闭\r\n✓ Windows 11：本机为UEFI启动（未检查TPM）");
}

}  // namespace
}  // namespace starsail
