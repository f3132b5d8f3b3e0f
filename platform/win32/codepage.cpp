// Code page 936 through the Win32 NLS calls. Both directions refuse, rather than guess, so that
// util/codepage.cpp can put its own marker where a character does not convert.
#include <windows.h>

#include "platform/win32/wide.h"
#include "platform/codepage.h"

namespace starsail::codepage_backend {
namespace {
constexpr UINT gbkCodePage = 936;
}

std::optional<std::string> decode936(std::string_view gbk) {
  if (gbk.empty()) return std::string();
  const int length = MultiByteToWideChar(gbkCodePage, MB_ERR_INVALID_CHARS, gbk.data(), int(gbk.size()), nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring utf16(size_t(length), L'\0');
  MultiByteToWideChar(gbkCodePage, MB_ERR_INVALID_CHARS, gbk.data(), int(gbk.size()), utf16.data(), length);
  return win32::narrow(utf16);
}

std::optional<std::string> encode936(std::string_view utf8) {
  if (utf8.empty()) return std::string();
  const std::wstring utf16 = win32::wide(utf8);
  BOOL usedDefault = FALSE;
  const int length = WideCharToMultiByte(gbkCodePage, WC_NO_BEST_FIT_CHARS, utf16.data(), int(utf16.size()), nullptr, 0,
                                         nullptr, &usedDefault);
  if (length <= 0 || usedDefault) return std::nullopt;
  std::string out(size_t(length), '\0');
  WideCharToMultiByte(gbkCodePage, WC_NO_BEST_FIT_CHARS, utf16.data(), int(utf16.size()), out.data(), length, nullptr,
                      nullptr);
  return out;
}

}  // namespace starsail::codepage_backend
