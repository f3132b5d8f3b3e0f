// Questions to a disk or volume device through DeviceIoControl.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/probe/disk_facts.h"
#include "platform/win32/handle.h"

namespace starsail::tools {

// Opens a device (\\.\PhysicalDrive0, \\.\C:, \\?\Volume{...}) for queries only: no read or
// write access is asked for, so nothing on it can change through this handle.
win32::UniqueHandle openForQueries(const std::wstring& devicePath);

// Disk and partition of a volume, or of a drive letter's device; nothing for a device that is
// not on a disk (a CD drive, a volume that spans disks).
std::optional<PartitionLocation> partitionLocationOf(const std::wstring& devicePath);

std::optional<int> busTypeOf(HANDLE disk);
std::optional<std::uint64_t> diskSizeOf(HANDLE disk);
std::uint32_t bytesPerSectorOf(HANDLE disk);  // 512 when the disk does not say

// The partition table as Windows keeps it; nothing when the request is not served.
std::optional<DiskLayout> driveLayoutOf(HANDLE disk);

}  // namespace starsail::tools
