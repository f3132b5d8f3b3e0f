/*
 * Looks the bus number up in a table whose order is the mapping, so new names may only be appended
 * at their own index. A missing, negative or too large number gives "UNKNOWN": 3 is "IDE", 11 is
 * "SATA", 20 is out of range.
 */
#include "tools/probe/bus_name.h"

#include <array>

namespace starsail::tools {

std::wstring busName(std::optional<int> busType) {
  // Indexed by STORAGE_BUS_TYPE (winioctl.h): BusTypeUnknown 0 ... BusTypeUfs 0x13.
  static constexpr std::array<const wchar_t*, 0x14> names = {
      L"UNKNOWN", L"SCSI", L"ATAPI", L"IDE",  L"1394",   L"SSA",     L"FIBRE",
      L"USB",     L"RAID", L"ISCSI", L"SAS",  L"SATA",   L"SD",      L"MMC",
      L"VIRTUAL", L"VHD",  L"SPACES", L"NVME", L"SCM",   L"UFS"};
  if (!busType || *busType < 0 || static_cast<std::size_t>(*busType) >= names.size()) return names[0];
  return names[static_cast<std::size_t>(*busType)];
}

}  // namespace starsail::tools
