/*
 * Builds the volume list from two sources, the volumes Windows lists and the drive letters in use,
 * and joins them through attachLetters. scanVolumes then adds entries for leftover letters that
 * lie on a disk. The search for boot files comes last, because it needs the letters and mount
 * paths of the completed list. dosDeviceTarget gives volumes and letters their device paths in the
 * same form.
 */
#include "tools/win/volume_scan.h"

#include "tools/probe/disk_merge.h"
#include "tools/win/device_query.h"
#include "platform/win32/handle.h"

namespace starsail::tools {
namespace {

// Reads label, file system and space through a root path ("C:\" or "\\?\Volume{...}\").
void readVolumeInformation(const std::wstring& root, VolumeFacts& volume) {
  volume.driveType = GetDriveTypeW(root.c_str());
  wchar_t label[MAX_PATH + 1] = {};
  wchar_t fileSystem[MAX_PATH + 1] = {};
  // This call and the one for the space fail independently, for instance on a drive without media
  // or with an unreadable file system, and a failed one leaves its fields as they were.
  if (GetVolumeInformationW(root.c_str(), label, MAX_PATH + 1, nullptr, nullptr, nullptr, fileSystem, MAX_PATH + 1)) {
    volume.label = label;
    volume.fileSystem = fileSystem;
  }
  ULARGE_INTEGER freeForCaller{}, total{}, freeTotal{};
  if (GetDiskFreeSpaceExW(root.c_str(), &freeForCaller, &total, &freeTotal)) {
    volume.totalBytes = total.QuadPart;
    // With disk quotas the caller's share can be smaller than the free space of the whole volume.
    volume.freeBytes = freeForCaller.QuadPart;
  }
}

std::vector<std::wstring> mountPathsOf(const std::wstring& volumeName) {
  DWORD length = 0;
  // Called without a buffer only to learn the length in characters; the call is expected to fail,
  // so length is what gets tested.
  GetVolumePathNamesForVolumeNameW(volumeName.c_str(), nullptr, 0, &length);
  if (length == 0) return {};
  std::vector<wchar_t> buffer(length + 1);
  if (!GetVolumePathNamesForVolumeNameW(volumeName.c_str(), buffer.data(), length, &length)) return {};
  std::vector<std::wstring> paths;
  // The paths stand one after another, each ended by a null, with an empty one closing the list:
  // "C:\", "D:\Data\", "" gives two paths.
  for (const wchar_t* path = buffer.data(); *path; path += wcslen(path) + 1) paths.emplace_back(path);
  return paths;
}

// volumeName is "\\?\Volume{...}\" as FindFirstVolume gives it.
VolumeFacts volumeFacts(const std::wstring& volumeName) {
  // The trailing backslash decides what the name means: with it the root folder, as the volume
  // information and mount path calls need, without it the device itself, as opening for queries
  // needs. QueryDosDeviceW also wants the four characters "\\?\" gone.
  std::wstring withoutSlash = volumeName.substr(0, volumeName.size() - 1);
  VolumeFacts volume;
  volume.devicePath = dosDeviceTarget(withoutSlash.substr(4));
  volume.location = partitionLocationOf(withoutSlash);
  volume.mountPaths = mountPathsOf(volumeName);
  readVolumeInformation(volumeName, volume);
  return volume;
}

VolumeFacts volumeOfLetter(const LetterFacts& letter) {
  VolumeFacts volume;
  volume.devicePath = letter.devicePath;
  volume.location = letter.location;
  volume.letter = letter.letter;
  std::wstring root{letter.letter, L':', L'\\'};
  // A listed volume has its drive root among its mount paths, so an entry made from a letter gets
  // the same.
  volume.mountPaths.push_back(root);
  readVolumeInformation(root, volume);
  return volume;
}

std::vector<VolumeFacts> listedVolumes() {
  std::vector<VolumeFacts> volumes;
  wchar_t name[MAX_PATH + 1] = {};
  win32::VolumeSearch search(FindFirstVolumeW(name, MAX_PATH + 1));
  if (!search) return volumes;
  do {
    std::wstring volumeName = name;
    // volumeFacts cuts four characters from the front and one from the end without checking, so
    // names too short or without the backslash are skipped here.
    if (volumeName.size() > 5 && volumeName.back() == L'\\') volumes.push_back(volumeFacts(volumeName));
  } while (FindNextVolumeW(search.get(), name, MAX_PATH + 1));
  return volumes;
}

}  // namespace

std::wstring dosDeviceTarget(const std::wstring& name) {
  std::vector<wchar_t> buffer(1024);
  for (;;) {
    // The answer may hold several strings, the current target first; the conversion to wstring
    // stops at the first null and so keeps just that one.
    if (QueryDosDeviceW(name.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()))) return buffer.data();
    // The buffer grows from 1024 to 4096, 16384 and 65536 characters. A name still too long then
    // gives the same empty result as a name that does not exist.
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || buffer.size() >= 65536) return {};
    buffer.resize(buffer.size() * 4);
  }
}

std::vector<LetterFacts> scanDriveLetters() {
  std::vector<LetterFacts> letters;
  DWORD used = GetLogicalDrives();
  for (int bit = 0; bit < 26; ++bit) {
    if (!(used & (1u << bit))) continue;
    wchar_t letter = static_cast<wchar_t>(L'A' + bit);
    std::wstring root{letter, L':', L'\\'};
    UINT type = GetDriveTypeW(root.c_str());
    if (type == DRIVE_REMOTE || type == DRIVE_NO_ROOT_DIR) continue;
    std::wstring target = dosDeviceTarget(std::wstring{letter, L':'});
    if (target.rfind(L"\\??\\", 0) == 0) continue;  // subst: a folder, not a volume
    letters.push_back({letter, target, partitionLocationOf(std::wstring{L'\\', L'\\', L'.', L'\\', letter, L':'})});
  }
  return letters;
}

namespace {

// A folder with one of these names does not count, and a root that cannot be read gives false just
// like a missing file.
bool holdsBootManager(const std::wstring& root) {
  for (const wchar_t* loader : {L"bootmgr", L"ntldr"}) {
    const DWORD attributes = GetFileAttributesW((root + loader).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
  }
  return false;
}

}  // namespace

std::vector<VolumeFacts> scanVolumes() {
  std::vector<VolumeFacts> volumes = listedVolumes();
  for (const LetterFacts& letter : attachLetters(volumes, scanDriveLetters())) {
    if (letter.location) volumes.push_back(volumeOfLetter(letter));
  }
  // Looked up through the drive roots: not every system opens files by volume name.
  for (VolumeFacts& volume : volumes) {
    std::vector<std::wstring> roots = volume.mountPaths;
    if (volume.letter) roots.push_back(std::wstring{volume.letter, L':', L'\\'});
    // Once the flag is true, the || skips further file lookups. A drive root can appear in roots
    // twice, which costs at most a second lookup.
    for (const std::wstring& root : roots) volume.holdsBootManager = volume.holdsBootManager || holdsBootManager(root);
  }
  return volumes;
}

}  // namespace starsail::tools
