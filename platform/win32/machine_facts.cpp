// Firmware, partition tables, BitLocker and the processor as Windows reports them. A test build
// may be told other answers by its StarSail.ini (test_machine_override.h); a release never.
#include <windows.h>
#include <winioctl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/machine_facts.h"
#include "platform/win32/handle.h"
#include "platform/win32/test_machine_override.h"
#include "platform/win32/wide.h"
#include "platform/win32/wmi_query.h"

namespace starsail {

namespace {

template <typename Function>
Function kernelRoutine(const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}

FirmwareType windowsFirmwareType() {
  // Windows 8 and later say it; on Windows 7 a BIOS machine has no firmware variables at all,
  // so reading one fails with ERROR_INVALID_FUNCTION there and with another error on UEFI.
  using GetFirmwareTypeFn = BOOL(WINAPI*)(int*);  // FIRMWARE_TYPE: 1 BIOS, 2 UEFI
  if (auto get = kernelRoutine<GetFirmwareTypeFn>("GetFirmwareType")) {
    int type = 0;
    if (get(&type)) return type == 2 ? FirmwareType::uefi : type == 1 ? FirmwareType::bios : FirmwareType::unknown;
  }
  using GetVariableFn = DWORD(WINAPI*)(LPCWSTR, LPCWSTR, PVOID, DWORD);
  auto read = kernelRoutine<GetVariableFn>("GetFirmwareEnvironmentVariableW");
  if (!read) return FirmwareType::bios;  // Windows 2000 knows no UEFI
  read(L"", L"{00000000-0000-0000-0000-000000000000}", nullptr, 0);
  return GetLastError() == ERROR_INVALID_FUNCTION ? FirmwareType::bios : FirmwareType::uefi;
}

// A DWORD or a text of HKEY_LOCAL_MACHINE in the 64-bit view, which a 32-bit program on 64-bit
// Windows must ask for (RegGetValue would do, but Windows XP lacks it).
class MachineKey {
 public:
  explicit MachineKey(const wchar_t* path) {
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key_) != ERROR_SUCCESS)
      key_ = nullptr;
  }
  MachineKey(const MachineKey&) = delete;
  MachineKey& operator=(const MachineKey&) = delete;
  ~MachineKey() {
    if (key_) RegCloseKey(key_);
  }
  std::optional<DWORD> number(const wchar_t* name) const {
    DWORD value = 0, size = sizeof(value), type = 0;
    if (!key_ || RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD)
      return std::nullopt;
    return value;
  }
  std::string text(const wchar_t* name) const {
    wchar_t value[128] = L"";
    DWORD size = sizeof(value) - sizeof(wchar_t), type = 0;
    if (!key_ || RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
      return "";
    value[size / sizeof(wchar_t)] = L'\0';
    return win32::narrow(value);
  }

 private:
  HKEY key_ = nullptr;
};

std::optional<bool> windowsSecureBoot() {
  const auto enabled = MachineKey(L"SYSTEM\\CurrentControlSet\\Control\\SecureBoot\\State").number(L"UEFISecureBootEnabled");
  if (!enabled) return std::nullopt;
  return *enabled != 0;
}

std::string guidText(const GUID& g) {
  char text[40];
  std::snprintf(text, sizeof text, "%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", g.Data1, g.Data2, g.Data3,
                g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return text;
}

DiskLayout windowsDiskLayout(int diskNumber) {
  DiskLayout layout;
  const std::wstring path = L"\\\\.\\PhysicalDrive" + std::to_wstring(diskNumber);
  win32::UniqueHandle disk(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, 0, nullptr));
  if (!disk) return layout;
  // The table grows with the partitions: ask again with a larger buffer until it fits.
  std::vector<unsigned char> buffer(sizeof(DRIVE_LAYOUT_INFORMATION_EX) + 16 * sizeof(PARTITION_INFORMATION_EX));
  DWORD returned = 0;
  while (!DeviceIoControl(disk.get(), IOCTL_DISK_GET_DRIVE_LAYOUT_EX, nullptr, 0, buffer.data(), DWORD(buffer.size()),
                          &returned, nullptr)) {
    const DWORD error = GetLastError();
    if ((error != ERROR_INSUFFICIENT_BUFFER && error != ERROR_MORE_DATA) || buffer.size() > (1u << 20)) return layout;
    buffer.resize(buffer.size() * 2);
  }
  const auto* info = reinterpret_cast<const DRIVE_LAYOUT_INFORMATION_EX*>(buffer.data());
  layout.style = info->PartitionStyle == PARTITION_STYLE_GPT   ? PartitionStyle::gpt
                 : info->PartitionStyle == PARTITION_STYLE_MBR ? PartitionStyle::mbr
                                                               : PartitionStyle::unknown;
  for (DWORD i = 0; i < info->PartitionCount; ++i) {
    const PARTITION_INFORMATION_EX& p = info->PartitionEntry[i];
    if (p.PartitionNumber == 0 || p.PartitionLength.QuadPart == 0) continue;  // unused MBR slots
    PartitionEntry entry;
    entry.number = int(p.PartitionNumber);
    entry.offset = std::uint64_t(p.StartingOffset.QuadPart);
    entry.length = std::uint64_t(p.PartitionLength.QuadPart);
    if (p.PartitionStyle == PARTITION_STYLE_GPT) entry.gptType = guidText(p.Gpt.PartitionType);
    if (p.PartitionStyle == PARTITION_STYLE_MBR) {
      entry.mbrType = p.Mbr.PartitionType;
      entry.active = p.Mbr.BootIndicator != FALSE;
    }
    layout.partitions.push_back(entry);
  }
  return layout;
}

std::optional<std::int64_t> numberOf(const std::optional<WmiValue>& value) {
  if (!value) return std::nullopt;
  if (auto i = std::get_if<std::int32_t>(&*value)) return *i;
  if (auto l = std::get_if<std::int64_t>(&*value)) return *l;
  return std::nullopt;
}

BitLockerState windowsBitLockerState(char letter) {
  // Win32_EncryptableVolume: ProtectionStatus 0 off, 1 on, 2 unknown (as a locked volume
  // reports); ConversionStatus 0 decrypted, 1 encrypted, 2 to 5 converting or paused.
  const std::string nameSpace = "root\\CIMV2\\Security\\MicrosoftVolumeEncryption";
  const std::string query = std::string("Select ProtectionStatus, ConversionStatus From Win32_EncryptableVolume Where "
                                        "DriveLetter='") + letter + ":'";
  const auto protection = numberOf(queryWmiPropertyIn(nameSpace, query, "ProtectionStatus"));
  const auto conversion = numberOf(queryWmiPropertyIn(nameSpace, query, "ConversionStatus"));
  if (!protection) return BitLockerState::unknown;
  if (*protection == 2) return BitLockerState::locked;
  if (conversion && *conversion == 0) return BitLockerState::off;
  if (conversion && *conversion >= 2) return BitLockerState::converting;
  return *protection == 1 ? BitLockerState::on : BitLockerState::suspended;
}

int windowsNativeArchitecture() {
  // Windows 10 1709 and later name the machine even to an emulated program; before that the
  // native system information is the machine's (x86 or x64).
  using IsWow64Process2Fn = BOOL(WINAPI*)(HANDLE, USHORT*, USHORT*);
  if (auto query = kernelRoutine<IsWow64Process2Fn>("IsWow64Process2")) {
    USHORT process = 0, machine = 0;
    if (query(GetCurrentProcess(), &process, &machine)) {
      switch (machine) {
        case IMAGE_FILE_MACHINE_I386: return PROCESSOR_ARCHITECTURE_INTEL;
        case IMAGE_FILE_MACHINE_AMD64: return PROCESSOR_ARCHITECTURE_AMD64;
        case 0xAA64: return 12;  // ARM64
        case IMAGE_FILE_MACHINE_ARMNT: return PROCESSOR_ARCHITECTURE_ARM;
        default: break;
      }
    }
  }
  SYSTEM_INFO info{};
  using GetNativeSystemInfoFn = void(WINAPI*)(LPSYSTEM_INFO);
  if (auto native = kernelRoutine<GetNativeSystemInfoFn>("GetNativeSystemInfo")) native(&info);
  else GetSystemInfo(&info);  // Windows 2000: 32-bit only
  return info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_UNKNOWN ? -1 : int(info.wProcessorArchitecture);
}

}  // namespace

FirmwareFacts firmwareFacts() {
  FirmwareFacts facts;
  facts.type = windowsFirmwareType();
  if (facts.type == FirmwareType::uefi) facts.secureBoot = windowsSecureBoot();
  test_machine::overrideFirmware(facts);
  return facts;
}

DiskLayout diskLayout(int diskNumber) {
  DiskLayout layout = windowsDiskLayout(diskNumber);
  test_machine::overrideDiskLayout(diskNumber, layout);
  return layout;
}

BitLockerState bitLockerState(char driveLetter) {
  BitLockerState state = windowsBitLockerState(driveLetter);
  test_machine::overrideBitLocker(driveLetter, state);
  return state;
}

int nativeProcessorArchitecture() {
  int arch = windowsNativeArchitecture();
  test_machine::overrideArchitecture(arch);
  return arch;
}

std::string windowsEditionId() {
  return MachineKey(L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion").text(L"EditionID");
}

}  // namespace starsail
