#include "tests/win/process/handle_count.h"

#include <windows.h>

#include <vector>

namespace starsail::test {
namespace {

constexpr ULONG systemHandleInformation = 16;
constexpr LONG infoLengthMismatch = LONG(0xC0000004);

// One entry of the table. The first field is the owner's process id (its low 16 bits on
// Windows, where the high half is a back-trace index; all of it on Wine).
struct HandleEntry {
  ULONG owner;
  BYTE objectType;
  BYTE flags;
  USHORT value;
  PVOID object;
  ULONG access;
};

struct HandleTable {
  ULONG count;
  HandleEntry entries[1];
};

using QuerySystemInformation = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);

}  // namespace

int openHandleCount() {
  const auto query = reinterpret_cast<QuerySystemInformation>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
  if (!query) return -1;
  std::vector<unsigned char> buffer(1 << 20);
  LONG status;
  ULONG length = 0;
  while ((status = query(systemHandleInformation, buffer.data(), ULONG(buffer.size()), &length)) == infoLengthMismatch)
    buffer.resize(buffer.size() * 2);
  if (status != 0) return -1;
  const auto* table = reinterpret_cast<const HandleTable*>(buffer.data());
  const ULONG self = GetCurrentProcessId() & 0xFFFF;
  int count = 0;
  for (ULONG k = 0; k < table->count; ++k)
    if ((table->entries[k].owner & 0xFFFF) == self) ++count;
  return count;
}

}  // namespace starsail::test
