// The text of "omnifs32 info": one DISK line per disk, then one line per partition.
//
//   DISK: 1 SATA (465.8GB) MBR
//   1.1: (100.0MB) Primary NTFS Active Volume l:[系统保留]
//   1.2: (60.0GB) [C:\] Primary NTFS l:[系统] free 20.5GB
//
// DISK line: "DISK: " disk number from 1, the interface (bus_name.h), the size in brackets when
// known, the partition style (MBR, GPT, RAW) when known.
// Partition line: disk number, ".", partition number (Windows' partition number), ": ", the size
// in brackets, "[X:\] " when the partition has a drive letter, the kind (Primary, Logical, GPT
// or Unknown), the file system (Unknown when Windows does not read it), "Active Volume " on the
// partition whose MBR boot flag is set, "l:[label]", and "free" with the space free for the
// caller when the partition has a letter. Labels pass through anchorSafeText.
#pragma once
#include <string>
#include <vector>

#include "tools/probe/disk_facts.h"

namespace starsail::tools {

std::wstring diskLine(const ProbeDisk& disk);
std::wstring partitionLine(unsigned diskNumber, const ProbePartition& partition);

// All lines of the report in order, each ended by CR LF. Empty when there is no disk.
std::wstring probeReport(const std::vector<ProbeDisk>& disks);

}  // namespace starsail::tools
