// Drive letters lent to letterless partitions for one run: a DOS device name for this logon
// session, which Windows forgets at the next restart and which we take back sooner.
#include <windows.h>
#include <winioctl.h>

#include <mutex>
#include <set>
#include <string>

#include "platform/disks.h"
#include "platform/win32/handle.h"

namespace starsail {
namespace {

std::mutex lentLock;
std::set<char> lentLetters;

std::wstring driveName(char letter) { return {wchar_t(letter), L':'}; }

// The NT device a DOS device name stands for ("\Device\HarddiskVolume1"); empty when none.
std::wstring deviceOf(const std::wstring& dosName) {
  wchar_t target[1024] = {};
  if (!QueryDosDeviceW(dosName.c_str(), target, 1024)) return {};
  return target;
}

// The device of the volume that lies on the disk and partition, found through the volume
// manager's list; empty when no volume does.
std::wstring volumeDeviceOf(int disk, int partition) {
  wchar_t name[MAX_PATH] = {};
  win32::VolumeSearch search(FindFirstVolumeW(name, MAX_PATH));
  if (!search) return {};
  do {
    std::wstring volume = name;  // "\\?\Volume{...}\"
    if (volume.size() < 6 || volume.back() != L'\\') continue;
    volume.pop_back();
    win32::UniqueHandle handle(CreateFileW(volume.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
    STORAGE_DEVICE_NUMBER number{};
    DWORD returned = 0;
    if (!handle || !DeviceIoControl(handle.get(), IOCTL_STORAGE_GET_DEVICE_NUMBER, nullptr, 0, &number,
                                    sizeof number, &returned, nullptr))
      continue;
    if (int(number.DeviceNumber) == disk && int(number.PartitionNumber) == partition)
      return deviceOf(volume.substr(4));  // QueryDosDevice takes "Volume{...}"
  } while (FindNextVolumeW(search.get(), name, MAX_PATH));
  return {};
}

}  // namespace

std::optional<char> lendDriveLetter(int disk, int partition) {
  const std::wstring device = volumeDeviceOf(disk, partition);
  if (device.empty()) return std::nullopt;
  const DWORD used = GetLogicalDrives();
  for (char letter = 'Z'; letter >= 'C'; --letter) {
    if ((used & (1u << (letter - 'A'))) || !deviceOf(driveName(letter)).empty()) continue;
    if (!DefineDosDeviceW(DDD_RAW_TARGET_PATH, driveName(letter).c_str(), device.c_str())) return std::nullopt;
    if (deviceOf(driveName(letter)) != device) {
      DefineDosDeviceW(DDD_RAW_TARGET_PATH | DDD_REMOVE_DEFINITION | DDD_EXACT_MATCH_ON_REMOVE,
                       driveName(letter).c_str(), device.c_str());
      return std::nullopt;
    }
    std::lock_guard guard(lentLock);
    lentLetters.insert(letter);
    return letter;
  }
  return std::nullopt;
}

bool takeBackDriveLetter(char letter) {
  std::lock_guard guard(lentLock);
  if (!lentLetters.count(letter)) return false;
  const std::wstring device = deviceOf(driveName(letter));
  if (!device.empty() && !DefineDosDeviceW(DDD_RAW_TARGET_PATH | DDD_REMOVE_DEFINITION | DDD_EXACT_MATCH_ON_REMOVE,
                                           driveName(letter).c_str(), device.c_str()))
    return false;
  lentLetters.erase(letter);
  return true;
}

}  // namespace starsail
