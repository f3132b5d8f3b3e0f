// Disks and volumes through the storage driver and the volume manager.
#include "platform/disks.h"

#include <windows.h>
#include <winioctl.h>

#include <string>

#include "platform/win32/handle.h"
#include "platform/win32/test_machine_override.h"

namespace starsail {

namespace {

std::optional<StorageNumbers> numbersFromDriver(char letter) {
  // Without a trailing backslash the name "\\.\C:" opens the volume itself; with one it would mean
  // the root folder.
  const std::wstring volume = std::wstring(L"\\\\.\\") + wchar_t(letter) + L":";
  win32::UniqueHandle handle(CreateFileW(volume.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle) return std::nullopt;
  STORAGE_DEVICE_NUMBER number{};
  DWORD returned = 0;
  // Fails for a volume that has no single disk and partition number, such as one spanning several
  // disks; the result is then empty.
  if (!DeviceIoControl(handle.get(), IOCTL_STORAGE_GET_DEVICE_NUMBER, nullptr, 0, &number, sizeof number, &returned,
                       nullptr))
    return std::nullopt;
  return StorageNumbers{int(number.DeviceNumber), int(number.PartitionNumber)};
}

}  // namespace

std::optional<StorageNumbers> storageNumbersOfVolume(char letter) {
  std::optional<StorageNumbers> numbers = numbersFromDriver(letter);
  // The driver's answer goes through the override even when it is empty.
  test_machine::overrideStorageNumbers(letter, numbers);
  return numbers;
}

// The codes are this function's own numbering, not the Win32 constants: DRIVE_REMOVABLE is 2 there
// and 1 here, DRIVE_FIXED is 3 there and 2 here.
int driveTypeCode(char letter) {
  const std::wstring root = std::wstring(1, wchar_t(letter)) + L":\\";
  switch (GetDriveTypeW(root.c_str())) {
    case DRIVE_REMOVABLE: return 1;
    case DRIVE_FIXED: return 2;
    case DRIVE_REMOTE: return 3;
    case DRIVE_CDROM: return 4;
    case DRIVE_RAMDISK: return 5;
    default: return 0;  // unknown, or no drive behind the letter
  }
}

// Reads the raw disk, so offset and count must be multiples of its sector size: with 512-byte
// sectors, offset 512 works and offset 100 fails. Opening a physical drive normally needs
// administrator rights. A short read counts as a failure, so a result holds exactly `count` bytes.
std::optional<std::string> readDiskBytes(int diskIndex, std::uint64_t offset, std::size_t count) {
  const std::wstring disk = L"\\\\.\\PhysicalDrive" + std::to_wstring(diskIndex);
  win32::UniqueHandle handle(
      CreateFileW(disk.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!handle) return std::nullopt;
  LARGE_INTEGER at{};
  at.QuadPart = LONGLONG(offset);
  if (!SetFilePointerEx(handle.get(), at, nullptr, FILE_BEGIN)) return std::nullopt;
  std::string bytes(count, '\0');
  DWORD read = 0;
  if (!ReadFile(handle.get(), bytes.data(), DWORD(count), &read, nullptr) || read != count) return std::nullopt;
  return bytes;
}

// The space this user may still fill, which disk quotas can make smaller than the volume's free
// space.
std::optional<std::uint64_t> freeSpaceBytes(char letter) {
  const std::wstring root = std::wstring(1, wchar_t(letter)) + L":\\";
  ULARGE_INTEGER freeToCaller{};
  if (!GetDiskFreeSpaceExW(root.c_str(), &freeToCaller, nullptr, nullptr)) return std::nullopt;
  return freeToCaller.QuadPart;
}

std::optional<std::uint64_t> usedSpaceBytes(char letter) {
  const std::wstring root = std::wstring(1, wchar_t(letter)) + L":\\";
  ULARGE_INTEGER total{}, freeForAll{};
  // Under quotas the total is the caller's share while the free count covers the whole volume. A
  // share of 10 GB on a volume with 50 GB free would wrap the unsigned subtraction below to a huge
  // number, so that case gives nothing.
  if (!GetDiskFreeSpaceExW(root.c_str(), nullptr, &total, &freeForAll) || freeForAll.QuadPart > total.QuadPart)
    return std::nullopt;
  return total.QuadPart - freeForAll.QuadPart;
}

std::vector<char> logicalDriveLetters() {
  std::vector<char> letters;
  const DWORD mask = GetLogicalDrives();
  // Bit 0 stands for A, so a mask of binary 1100 gives C and D, in ascending order.
  for (int i = 0; i < 26; ++i)
    if (mask & (1u << i)) letters.push_back(char('A' + i));
  return letters;
}

}  // namespace starsail
