/*
 * Puts questions to a device through DeviceIoControl and turns the answers into the probe's own
 * types. Answers of a known size go through askFixedSize; the drive layout, whose length depends
 * on the disk, goes through askGrowing. Functions that take a HANDLE borrow it and leave closing
 * to the caller, while partitionLocationOf opens and closes its own.
 */
#include "tools/win/device_query.h"

#include <winioctl.h>

#include <cstddef>

namespace starsail::tools {
namespace {

// Answer has to be a plain structure, since the driver writes straight into its bytes. It starts
// zeroed, so a field the driver leaves alone reads as zero.
template <typename Answer>
std::optional<Answer> askFixedSize(HANDLE device, DWORD code, const void* question = nullptr, DWORD questionSize = 0) {
  Answer answer{};
  DWORD returned = 0;
  if (!DeviceIoControl(device, code, const_cast<void*>(question), questionSize, &answer, sizeof answer, &returned,
                       nullptr)) {
    return std::nullopt;
  }
  return answer;
}

// Asks with a buffer that grows until the answer fits (a drive layout has one entry per
// partition slot).
std::optional<std::vector<BYTE>> askGrowing(HANDLE device, DWORD code) {
  // The sizes tried are 4096, 16384, 65536, 262144 and 1048576 bytes; after that the question
  // counts as unanswered.
  for (DWORD size = 4096; size <= 1u << 20; size *= 4) {
    std::vector<BYTE> buffer(size);
    DWORD returned = 0;
    if (DeviceIoControl(device, code, nullptr, 0, buffer.data(), size, &returned, nullptr)) return buffer;
    // Read straight after the failed call, before another call can replace it. Only the two errors
    // that mean a short buffer lead to another try.
    DWORD error = GetLastError();
    if (error != ERROR_INSUFFICIENT_BUFFER && error != ERROR_MORE_DATA) return std::nullopt;
  }
  return std::nullopt;
}

// entryIndex is the position in the whole PartitionEntry array, skipped entries included, so pass
// the raw loop index and not the number of partitions kept so far. Index 3 is still primary, index
// 4 is the first logical one.
PartitionKind kindOf(const DRIVE_LAYOUT_INFORMATION_EX& layout, DWORD entryIndex) {
  if (layout.PartitionStyle == PARTITION_STYLE_GPT) return PartitionKind::Gpt;
  // The first four entries are the MBR's slots; each extended boot record adds four more.
  return entryIndex < 4 ? PartitionKind::Primary : PartitionKind::Logical;
}

PartitionStyle styleOf(DWORD style) {
  switch (style) {
    case PARTITION_STYLE_MBR: return PartitionStyle::Mbr;
    case PARTITION_STYLE_GPT: return PartitionStyle::Gpt;
    case PARTITION_STYLE_RAW: return PartitionStyle::Raw;
    default: return PartitionStyle::Unknown;
  }
}

}  // namespace

win32::UniqueHandle openForQueries(const std::wstring& devicePath) {
  return win32::UniqueHandle(CreateFileW(devicePath.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                0, nullptr));
}

std::optional<PartitionLocation> partitionLocationOf(const std::wstring& devicePath) {
  win32::UniqueHandle device = openForQueries(devicePath);
  if (!device) return std::nullopt;
  auto number = askFixedSize<STORAGE_DEVICE_NUMBER>(device.get(), IOCTL_STORAGE_GET_DEVICE_NUMBER);
  // Windows numbers devices separately for each device type, so without the type test the first CD
  // drive would pass for disk 0.
  if (!number || number->DeviceType != FILE_DEVICE_DISK) return std::nullopt;
  return PartitionLocation{number->DeviceNumber, number->PartitionNumber};
}

std::optional<int> busTypeOf(HANDLE disk) {
  STORAGE_PROPERTY_QUERY query{};
  query.PropertyId = StorageDeviceProperty;
  query.QueryType = PropertyStandardQuery;
  // The full descriptor, with its strings, can be longer than this structure; the driver then
  // returns what fits, and BusType lies in that fixed part.
  auto descriptor = askFixedSize<STORAGE_DEVICE_DESCRIPTOR>(disk, IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query);
  if (!descriptor) return std::nullopt;
  return static_cast<int>(descriptor->BusType);
}

std::optional<std::uint64_t> diskSizeOf(HANDLE disk) {
  if (auto length = askFixedSize<GET_LENGTH_INFORMATION>(disk, IOCTL_DISK_GET_LENGTH_INFO)) {
    return static_cast<std::uint64_t>(length->Length.QuadPart);
  }
  // The length request needs read access, which a handle from openForQueries lacks; the geometry
  // request works with any access and gives the size there.
  if (auto geometry = askFixedSize<DISK_GEOMETRY_EX>(disk, IOCTL_DISK_GET_DRIVE_GEOMETRY_EX)) {
    return static_cast<std::uint64_t>(geometry->DiskSize.QuadPart);
  }
  return std::nullopt;
}

std::uint32_t bytesPerSectorOf(HANDLE disk) {
  auto geometry = askFixedSize<DISK_GEOMETRY>(disk, IOCTL_DISK_GET_DRIVE_GEOMETRY);
  // A refused request and a value below 512 end the same way, so a buffer sized from the result
  // can hold a whole MBR.
  if (!geometry || geometry->BytesPerSector < 512) return 512;
  return geometry->BytesPerSector;
}

std::optional<DiskLayout> driveLayoutOf(HANDLE disk) {
  auto buffer = askGrowing(disk, IOCTL_DISK_GET_DRIVE_LAYOUT_EX);
  if (!buffer) return std::nullopt;
  const auto& layout = *reinterpret_cast<const DRIVE_LAYOUT_INFORMATION_EX*>(buffer->data());
  // The extent of the answer is worked out from the entry count before any entry is read. offsetof
  // gives the header alone, because sizeof the structure would already include one entry.
  std::size_t answered = offsetof(DRIVE_LAYOUT_INFORMATION_EX, PartitionEntry) +
                         std::size_t{layout.PartitionCount} * sizeof(PARTITION_INFORMATION_EX);
  if (answered > buffer->size()) return std::nullopt;

  DiskLayout result;
  result.style = styleOf(layout.PartitionStyle);
  for (DWORD i = 0; i < layout.PartitionCount; ++i) {
    const PARTITION_INFORMATION_EX& entry = layout.PartitionEntry[i];
    if (entry.PartitionNumber == 0) continue;  // empty slot or extended container
    TablePartition partition;
    partition.number = entry.PartitionNumber;
    partition.lengthBytes = static_cast<std::uint64_t>(entry.PartitionLength.QuadPart);
    // The MBR and GPT details share a union, so BootIndicator has a meaning only once the style is
    // known to be MBR.
    partition.active = layout.PartitionStyle == PARTITION_STYLE_MBR && entry.Mbr.BootIndicator;
    partition.kind = kindOf(layout, i);
    result.partitions.push_back(partition);
  }
  return result;
}

}  // namespace starsail::tools
