// The user and regional settings of the fake machine.
#include "platform/user_locale.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {

// Returned by value and copied under the lock, so later changes to the machine do not reach the
// caller.
std::string currentUserName() {
  std::lock_guard guard(fake::machine().lock);
  return fake::machine().userName;
}

std::string timeZoneStandardName() {
  std::lock_guard guard(fake::machine().lock);
  return fake::machine().timeZoneName;
}

std::string localeText(LocaleText which) {
  auto& m = fake::machine();
  std::lock_guard guard(m.lock);
  switch (which) {
    case LocaleText::currencySymbol: return m.currencySymbol;
    case LocaleText::longDateFormat: return m.longDateFormat;
    case LocaleText::timeFormat: return m.timeFormat;
  }
  // Reached only by a value outside the three cases, which gets an empty string.
  return {};
}

}  // namespace starsail
