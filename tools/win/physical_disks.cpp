#include "tools/win/physical_disks.h"

#include "tools/probe/mbr_table.h"
#include "tools/win/device_query.h"

namespace starsail::tools {
namespace {

// Disk numbers may have gaps (a disk removed since start-up), so every number up to this one is
// tried rather than stopping at the first that is missing.
constexpr unsigned highestDiskNumber = 63;

std::wstring diskPath(unsigned index) { return L"\\\\.\\PhysicalDrive" + std::to_wstring(index); }

// Reads sectors for the table fallback. The handle asks for read access only.
std::optional<SectorTable> tableFromSectors(unsigned index, std::uint32_t bytesPerSector) {
  win32::UniqueHandle disk(CreateFileW(diskPath(index).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr));
  if (!disk) return std::nullopt;
  SectorReader readSector = [&](std::uint64_t lba) -> std::optional<std::vector<std::uint8_t>> {
    LARGE_INTEGER offset;
    offset.QuadPart = static_cast<LONGLONG>(lba * bytesPerSector);
    if (!SetFilePointerEx(disk.get(), offset, nullptr, FILE_BEGIN)) return std::nullopt;
    std::vector<std::uint8_t> sector(bytesPerSector);
    DWORD read = 0;
    if (!ReadFile(disk.get(), sector.data(), bytesPerSector, &read, nullptr) || read != bytesPerSector) {
      return std::nullopt;
    }
    return sector;
  };
  return readSectorTable(readSector, bytesPerSector);
}

std::optional<DiskLayout> scanDisk(unsigned index) {
  win32::UniqueHandle disk = openForQueries(diskPath(index));
  if (!disk) return std::nullopt;

  DiskLayout facts;
  if (auto layout = driveLayoutOf(disk.get())) {
    facts = std::move(*layout);
  } else if (auto table = tableFromSectors(index, bytesPerSectorOf(disk.get()))) {
    facts.style = table->style;
    facts.partitions = std::move(table->partitions);
  }
  facts.index = index;
  facts.busType = busTypeOf(disk.get());
  facts.sizeBytes = diskSizeOf(disk.get());
  return facts;
}

}  // namespace

std::vector<DiskLayout> scanPhysicalDisks() {
  std::vector<DiskLayout> disks;
  for (unsigned index = 0; index <= highestDiskNumber; ++index) {
    if (auto disk = scanDisk(index)) disks.push_back(std::move(*disk));
  }
  return disks;
}

}  // namespace starsail::tools
