/*
 * Judges one edition of an image against the machine and words the result for the user. The four
 * checks do not depend on each other and all of them run, so the list is complete even when the
 * first one fails. Whether the image passes is derived from that list, where only blocking lines
 * count.
 */
#include "modern/modern_preflight.h"

#include <cctype>

#include "util/size_text.h"

namespace starsail {

namespace {

PreflightCheck architectureCheck(const ModernFacts& facts, const wim::WimImage& edition) {
  PreflightCheck c{"处理器架构"};
  const wim::Architecture machine = wim::architectureFromCode(facts.architecture);
  const std::string pair = std::string("镜像为") + wim::architectureName(edition.arch) + "，本机为" +
                           wim::architectureName(machine);
  c.text = pair;
  // Tested before equality, because an unknown image on an unknown machine would otherwise compare
  // equal and pass.
  if (edition.arch == wim::Architecture::unknown) {
    c.passed = false;
    c.text = "镜像没有注明处理器架构，无法确认能否在本机启动，请换用其他镜像";
  } else if (edition.arch == machine) {
    // the same: nothing to say
  } else if (edition.arch == wim::Architecture::x86 && machine == wim::Architecture::x64 &&
             facts.firmware.type != FirmwareType::uefi) {
    // A 64-bit processor starts 32-bit Windows through BIOS; UEFI firmware of such machines
    // starts only 64-bit loaders.
  } else {
    // A 32-bit image on a 64-bit UEFI machine gets the first text; a 64-bit image on a 32-bit
    // machine gets the second. An unknown firmware type takes the BIOS exception above, and the
    // staging's prepare refuses it later.
    c.passed = false;
    c.text = pair + (machine == wim::Architecture::x64 && edition.arch == wim::Architecture::x86
                         ? "：UEFI启动的64位电脑无法启动32位系统，请选择64位镜像"
                         : "：本机无法运行该架构的系统，请选择与本机相同架构的镜像");
  }
  return c;
}

PreflightCheck spaceCheck(const wim::WimImage& edition, const ModernTarget& target) {
  PreflightCheck c{"磁盘空间"};
  // Without a size there is nothing to compare, so the check fails here and the optional is not
  // dereferenced below.
  if (!edition.totalBytes) {
    c.passed = false;
    c.text = "镜像没有注明安装后的大小，无法确认目标分区的空间是否足够，请换用其他镜像";
    return c;
  }
  const std::uint64_t need = *edition.totalBytes + targetReserveBytes;
  const std::string drive = std::string(1, target.targetDrive) + ":";
  c.text = "安装后约" + sizeText(*edition.totalBytes) + "，" + drive + "盘可用" + sizeText(target.targetFreeBytes);
  // Free space exactly equal to the need passes; one byte less fails.
  if (target.targetFreeBytes < need) {
    c.passed = false;
    c.text += "，至少需要" + sizeText(need) + "，请清理" + drive + "盘后重试";
  }
  return c;
}

PreflightCheck bitLockerCheck(const ModernFacts& facts, const ModernTarget& target) {
  PreflightCheck c{"BitLocker"};
  // An empty path yields the character 0 instead of an index into nothing. The cast is needed
  // because toupper is undefined for negative char values.
  const char imageDrive = char(std::toupper(static_cast<unsigned char>(target.imagePath.empty() ? 0 : target.imagePath[0])));
  const BitLockerState state = facts.bitLockerOf(imageDrive);
  const std::string drive = std::string(1, imageDrive) + ":";
  c.text = "镜像所在的" + drive + "盘：" + bitLockerText(state);
  // The recovery environment unlocks the system drive with the machine's TPM; any other
  // encrypted drive stays closed to it.
  const bool systemDrive = imageDrive == facts.systemDrive;
  // A locked drive is refused even when it is the system drive. Encryption that is on or still
  // converting is refused only on other drives.
  if (state == BitLockerState::locked) {
    c.passed = false;
    c.text = "镜像所在的" + drive + "盘被BitLocker锁定，请先解锁该盘，或把镜像放到未加密的分区后重试";
  } else if (!systemDrive && (state == BitLockerState::on || state == BitLockerState::converting)) {
    c.passed = false;
    c.text = "镜像所在的" + drive + "盘已用BitLocker加密，重装时无法读取，请把镜像放到未加密的分区，或暂停该盘的BitLocker保护后重试";
  }
  return c;
}

PreflightCheck windows11Check(const ModernFacts& facts, const wim::WimImage& edition) {
  // The third value makes this line non-blocking: a failure is listed with an exclamation mark,
  // and the image is still handed on.
  PreflightCheck c{"Windows 11", true, false};
  if (!wim::isWindows11(edition)) {
    c.text = "不适用";
  } else if (facts.firmware.type == FirmwareType::uefi) {
    c.text = "本机为UEFI启动（未检查TPM）";
  } else {
    c.passed = false;
    c.text = "Windows 11 需要UEFI启动，本机不是UEFI启动，安装后可能无法获得更新（未检查TPM）";
  }
  return c;
}

}  // namespace

// Rests on the text of the failed check, so a blocking check that fails must set a text; with an
// empty one it would count as passed.
bool ModernPreflight::passed() const { return refusal().empty(); }

std::string ModernPreflight::refusal() const {
  for (const PreflightCheck& c : checks)
    if (c.blocking && !c.passed) return c.text;
  return "";
}

std::string ModernPreflight::listText() const {
  std::string out;
  for (const PreflightCheck& c : checks) {
    if (!out.empty()) out += "\r\n";
    out += (c.passed ? "✓ " : c.blocking ? "✗ " : "! ") + c.subject + "：" + c.text;
  }
  return out;
}

ModernPreflight checkModernImage(const ModernFacts& facts, const wim::WimImage& edition, const ModernTarget& target) {
  return {{architectureCheck(facts, edition), spaceCheck(edition, target), bitLockerCheck(facts, target),
           windows11Check(facts, edition)}};
}

}  // namespace starsail
