// The tray icon's requests to the shell's notification area, and its icons.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstddef>

#include "platform/kit/tray_backend.h"
#include "platform/win32/wide.h"

namespace starsail::kit::tray_backend {

namespace {

#if !defined(_WIN64)
// In the 32-bit program the record has the layout of the shell's own narrow record.
static_assert(NOTIFYICONDATAA_V2_SIZE == sizeof(NotifyRecord));
static_assert(offsetof(NOTIFYICONDATAA, hIcon) == offsetof(NotifyRecord, icon));
static_assert(offsetof(NOTIFYICONDATAA, szTip) == offsetof(NotifyRecord, tip));
static_assert(offsetof(NOTIFYICONDATAA, szInfo) == offsetof(NotifyRecord, info));
static_assert(offsetof(NOTIFYICONDATAA, szInfoTitle) == offsetof(NotifyRecord, infoTitle));
static_assert(offsetof(NOTIFYICONDATAA, dwInfoFlags) == offsetof(NotifyRecord, infoFlags));
#endif

// The shell takes the wide form of the record: each UTF-8 text becomes UTF-16, which needs no
// more units than the text had bytes, so it fits the wide buffer of the same count.
template <std::size_t N, std::size_t M>
void copyText(WCHAR (&to)[N], const char (&from)[M]) {
  static_assert(N >= M);
  const std::wstring text = win32::wide(recordText(from, M));
  const std::size_t length = std::min(text.size(), N - 1);
  std::copy_n(text.begin(), length, to);
  to[length] = L'\0';
}

}  // namespace

unsigned registerTaskbarCreatedMessage() { return RegisterWindowMessageW(L"TaskbarCreated"); }

bool isWindow(NativeHandle window) { return window != 0 && IsWindow(reinterpret_cast<HWND>(window)); }

NativeHandle smallIconOf(NativeHandle window) {
  return static_cast<NativeHandle>(SendMessageW(reinterpret_cast<HWND>(window), WM_GETICON, ICON_SMALL, 0));
}

NativeHandle createIcon(std::string_view imageBytes) {
  if (imageBytes.empty()) return 0;
  // The call only reads the bytes.
  auto* bits = reinterpret_cast<PBYTE>(const_cast<char*>(imageBytes.data()));
  return reinterpret_cast<NativeHandle>(CreateIconFromResource(bits, DWORD(imageBytes.size()), TRUE, 0x30000));
}

NativeHandle copyIcon(NativeHandle icon) { return reinterpret_cast<NativeHandle>(CopyIcon(reinterpret_cast<HICON>(icon))); }

void destroyIcon(NativeHandle icon) { DestroyIcon(reinterpret_cast<HICON>(icon)); }

bool notifyShell(ShellOperation operation, const NotifyRecord& record) {
  NOTIFYICONDATAW data{};
  data.cbSize = NOTIFYICONDATAW_V2_SIZE;
  data.hWnd = reinterpret_cast<HWND>(handleOfField(record.window));
  data.uID = UINT(record.iconId);
  data.uFlags = UINT(record.flags);
  data.uCallbackMessage = UINT(record.callbackMessage);
  data.hIcon = reinterpret_cast<HICON>(handleOfField(record.icon));
  copyText(data.szTip, record.tip);
  data.dwState = DWORD(record.state);
  data.dwStateMask = DWORD(record.stateMask);
  copyText(data.szInfo, record.info);
  data.uTimeout = UINT(record.timeoutOrVersion);
  copyText(data.szInfoTitle, record.infoTitle);
  data.dwInfoFlags = DWORD(record.infoFlags);
  return Shell_NotifyIconW(DWORD(operation), &data) != FALSE;
}

}  // namespace starsail::kit::tray_backend
