// The user name, time zone and locale texts through the W calls, converted to UTF-8.
#include <windows.h>

#include "platform/user_locale.h"
#include "platform/win32/wide.h"

namespace starsail {

std::string currentUserName() {
  // Room for the longest Windows user name, 256 characters, and its terminator.
  wchar_t name[257];
  DWORD size = 257;
  if (!GetUserNameW(name, &size) || size == 0) return {};
  // On success the size includes the terminator: "Ann" gives 4, of which 3 are kept.
  return win32::narrow(std::wstring_view(name, size - 1));
}

std::string timeZoneStandardName() {
  TIME_ZONE_INFORMATION zone{};
  if (GetTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID) return {};
  // The field holds 32 characters, and the bounded count keeps the scan inside it even if no
  // terminator is found.
  return win32::narrow(std::wstring_view(zone.StandardName, wcsnlen(zone.StandardName, 32)));
}

std::string localeText(LocaleText which) {
  LCTYPE type = LOCALE_SCURRENCY;
  switch (which) {
    case LocaleText::currencySymbol: type = LOCALE_SCURRENCY; break;
    case LocaleText::longDateFormat: type = LOCALE_SLONGDATE; break;
    case LocaleText::timeFormat: type = LOCALE_STIMEFORMAT; break;
  }
  wchar_t text[256];
  const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, type, text, 256);
  // The length includes the terminator, hence the minus one; 0 means the call failed and gives an
  // empty text.
  return length > 0 ? win32::narrow(std::wstring_view(text, size_t(length - 1))) : std::string();
}

}  // namespace starsail
