// Facts about the signed-in user and the user's regional settings.
#pragma once
#include <string>

namespace starsail {

// The user name (GetUserName); empty when it cannot be read or does not fit 256 characters.
std::string currentUserName();

// The standard name of the time zone (GetTimeZoneInformation).
std::string timeZoneStandardName();

enum class LocaleText { currencySymbol, longDateFormat, timeFormat };

// A text of the user's default locale (GetLocaleInfo); empty when it cannot be read.
std::string localeText(LocaleText which);

}  // namespace starsail
