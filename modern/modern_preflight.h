// The checks before a WIM or ESD edition is handed on to the reinstall: the processor
// architecture, the room on the target partition, BitLocker on the image's drive, and Windows
// 11's need of UEFI. Each check is one line the page lists; a failed blocking check refuses.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "envcheck/modern_facts.h"
#include "modern_plan/reinstall_plan.h"
#include "wim/wim_description.h"

namespace starsail {


struct PreflightCheck {
  std::string subject;   // "处理器架构", "磁盘空间", "BitLocker", "Windows 11"
  bool passed = true;
  bool blocking = true;  // false: the line informs and never refuses
  std::string text;      // what was found, or what to do
};

struct ModernPreflight {
  std::vector<PreflightCheck> checks;
  bool passed() const;
  // The first failed blocking check's text; empty when all passed.
  std::string refusal() const;
  // One line per check: "✓ 处理器架构：…", "✗ 磁盘空间：…", "! Windows 11：…".
  std::string listText() const;
};

// What the reinstall is given: the image file, its drive, the edition, the target drive.
struct ModernTarget {
  std::string imagePath;
  char targetDrive = 'C';
  std::uint64_t targetFreeBytes = 0;  // free for everyone on the target now
};

ModernPreflight checkModernImage(const ModernFacts& facts, const wim::WimImage& edition, const ModernTarget& target);

}  // namespace starsail
