/*
 * Defines the operations of SystemInfoQuery by expanding the header's property lists, one macro
 * for each kind of result. Each generated operation runs its own WMI query and passes the answer
 * through the conversion for its kind. No answer is kept between calls, so values read one after
 * another may belong to slightly different moments.
 */
#include "envcheck/system_info_query.h"

#include "platform/user_locale.h"
#include "platform/wmi.h"

namespace starsail {

// For Caption this defines queryCaption, which sends "Select Caption From Win32_OperatingSystem"
// and reads "Caption" from the answer. A new property therefore needs only an entry in the right
// list.
#define STARSAIL_TEXT_OPERATION(name) \
  std::string SystemInfoQuery::query##name() const { return wmiText(queryWmiProperty(STARSAIL_OS_QUERY(name), #name)); }
SYSTEM_INFO_TEXT_PROPERTIES(STARSAIL_TEXT_OPERATION)
#undef STARSAIL_TEXT_OPERATION

#define STARSAIL_NUMBER_OPERATION(name)                                               \
  std::int64_t SystemInfoQuery::query##name() const {                                 \
    return wmiNumber(queryWmiProperty(STARSAIL_OS_QUERY(name), #name));               \
  }
SYSTEM_INFO_NUMBER_PROPERTIES(STARSAIL_NUMBER_OPERATION)
#undef STARSAIL_NUMBER_OPERATION

#define STARSAIL_TRUTH_OPERATION(name) \
  bool SystemInfoQuery::query##name() const { return wmiTruth(queryWmiProperty(STARSAIL_OS_QUERY(name), #name)); }
SYSTEM_INFO_TRUTH_PROPERTIES(STARSAIL_TRUTH_OPERATION)
#undef STARSAIL_TRUTH_OPERATION

#define STARSAIL_DATE_OPERATION(name)                                                         \
  DateTime SystemInfoQuery::query##name() const {                                             \
    return cimDateToDate(wmiText(queryWmiProperty(STARSAIL_OS_QUERY(name), #name)));          \
  }
SYSTEM_INFO_DATE_PROPERTIES(STARSAIL_DATE_OPERATION)
#undef STARSAIL_DATE_OPERATION

int SystemInfoQuery::queryMUILanguages(std::vector<std::string>& languages) const {
  // An answer that is no list leaves `languages` untouched and gives 0.
  return wmiAppendList(queryWmiProperty(STARSAIL_OS_QUERY(MUILanguages), "MUILanguages"), languages);
}

bool SystemInfoQuery::isOSTypeWinNT() const {
  // A failed query counts as 0, so it answers false here.
  return wmiNumber(queryWmiProperty(STARSAIL_OS_QUERY(OSType), "OSType")) == 18;
}

bool SystemInfoQuery::isProductTypeServer() const {
  // WQL ignores letter case in property names, so this spelling selects ProductType.
  return wmiNumber(queryWmiProperty(STARSAIL_OS_QUERY(Producttype), "Producttype")) == 3;
}

std::string SystemInfoQuery::queryUserName() const { return currentUserName(); }
std::string SystemInfoQuery::queryTimeZoneName() const { return timeZoneStandardName(); }
std::string SystemInfoQuery::queryCurrencySymbol() const { return localeText(LocaleText::currencySymbol); }
std::string SystemInfoQuery::queryLongDateFormat() const { return localeText(LocaleText::longDateFormat); }
std::string SystemInfoQuery::queryTimeFormat() const { return localeText(LocaleText::timeFormat); }

}  // namespace starsail
