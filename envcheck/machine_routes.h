// Which routes this machine can take, decided from its facts before anything is downloaded:
// Ghost images through the DOS hand-off only on a BIOS machine with an MBR system disk; WIM and
// ESD images through the recovery environment on UEFI (with an EFI system partition) or BIOS.
#pragma once
#include <string>

#include "download/image_kind.h"
#include "envcheck/modern_facts.h"

namespace starsail {

struct MachineRoutes {
  bool ghost = false;
  bool modern = false;
  std::string ghostRefusal;   // why a Ghost image cannot be installed here; empty when it can
  std::string modernRefusal;  // the same for WIM and ESD images

  bool takes(ImageKind kind) const { return kind == ImageKind::ghost ? ghost : modern; }
  const std::string& refusalFor(ImageKind kind) const { return kind == ImageKind::ghost ? ghostRefusal : modernRefusal; }
};

MachineRoutes machineRoutes(const ModernFacts& facts);

// Why the machine the last check examined cannot take an image of this file name; empty when
// it can, or when no check has run.
std::string routeRefusalFor(std::string_view fileName);

// What the check page says: "可安装：WIM/ESD镜像", "可安装：Ghost镜像、WIM/ESD镜像", or
// "无法安装：" and why.
std::string routesText(const MachineRoutes& routes);

}  // namespace starsail
