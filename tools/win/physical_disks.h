// The physical disks of the machine, \\.\PhysicalDrive0 onwards.
#pragma once
#include <vector>

#include "tools/probe/disk_facts.h"

namespace starsail::tools {

// Every disk that opens. Its table comes from Windows' drive layout; when Windows does not serve
// that request, from the disk's own sectors (read only), and when those cannot be read either,
// the disk is listed without partitions and the volumes fill them in.
std::vector<DiskLayout> scanPhysicalDisks();

}  // namespace starsail::tools
