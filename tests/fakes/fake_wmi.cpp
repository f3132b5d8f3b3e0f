// WMI on the fake machine: the properties the test sets, every query recorded.
#include <algorithm>
#include <cctype>

#include "platform/wmi.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {

namespace {

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

WmiValue queryWmiProperty(std::string_view query, std::string_view property) {
  auto& m = fake::machine();
  std::lock_guard guard(m.lock);
  m.wmiQueries.emplace_back(query);
  WmiValue holder = std::int32_t(0);
  if (!m.wmiUp) return holder;
  // Property names are case-insensitive in WMI, as "Producttype" relies on.
  for (const auto& [name, value] : m.wmiProperties)
    if (sameName(name, property)) holder = value;
  return holder;
}

}  // namespace starsail
