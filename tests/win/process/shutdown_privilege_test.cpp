// restartMachine is not run here: under Wine it ends every process of the prefix.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <vector>

#include "platform/process.h"
#include "platform/win32/handle.h"

namespace starsail {
namespace {

// Looked up by name because a privilege's LUID is not a constant across systems.
LUID shutdownLuid() {
  LUID luid{};
  LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &luid);
  return luid;
}

win32::UniqueHandle ownToken() {
  HANDLE token = nullptr;
  OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token);
  return win32::UniqueHandle(token);
}

// The privilege's attributes in this process's token; nullopt when the token lacks it.
std::optional<DWORD> shutdownAttributes() {
  const auto token = ownToken();
  DWORD size = 0;
  // Asks for the size: without a buffer the call fails but fills in size, which the second call
  // needs.
  GetTokenInformation(token.get(), TokenPrivileges, nullptr, 0, &size);
  std::vector<unsigned char> buffer(size);
  if (!GetTokenInformation(token.get(), TokenPrivileges, buffer.data(), size, &size)) return std::nullopt;
  const auto* privileges = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
  const LUID wanted = shutdownLuid();
  for (DWORD k = 0; k < privileges->PrivilegeCount; ++k) {
    const LUID& luid = privileges->Privileges[k].Luid;
    if (luid.LowPart == wanted.LowPart && luid.HighPart == wanted.HighPart) return privileges->Privileges[k].Attributes;
  }
  return std::nullopt;
}

void disableShutdownPrivilege() {
  TOKEN_PRIVILEGES off{};
  off.PrivilegeCount = 1;
  off.Privileges[0].Luid = shutdownLuid();
  // 0 turns the privilege off but leaves it in the token, so it can be enabled again;
  // SE_PRIVILEGE_REMOVED would take it away for good.
  off.Privileges[0].Attributes = 0;
  // The temporary token handle lives until the call has returned.
  AdjustTokenPrivileges(ownToken().get(), FALSE, &off, 0, nullptr, nullptr);
}

TEST(ShutdownPrivilege, IsEnabledInTheToken) {
  // Starts from a disabled privilege; had it been on already, the last check would pass even if
  // enableShutdownPrivilege did nothing.
  disableShutdownPrivilege();
  const auto before = shutdownAttributes();
  ASSERT_TRUE(before.has_value()) << "the token holds no shutdown privilege";
  ASSERT_FALSE(*before & SE_PRIVILEGE_ENABLED);

  enableShutdownPrivilege();

  const auto after = shutdownAttributes();
  ASSERT_TRUE(after.has_value());
  EXPECT_TRUE(*after & SE_PRIVILEGE_ENABLED);
}

}  // namespace
}  // namespace starsail
