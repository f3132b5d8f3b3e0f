// One property of the instances of a WMI query in the namespace root\CIMV2.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace starsail {

struct WmiNull {
  bool operator==(const WmiNull&) const = default;
};

// The value as WMI delivered it: 32-bit integers and smaller as int32, 64-bit counters as text
// (WMI's own habit), arrays of texts as a list. Texts are UTF-8.
using WmiValue = std::variant<std::int32_t, std::int64_t, double, bool, std::string, std::vector<std::string>, WmiNull>;

// Runs the WQL query and returns the property of the last instance it gave. Without a
// connection, a failed query or no instance, the value stays the 32-bit integer 0.
WmiValue queryWmiProperty(std::string_view query, std::string_view property);

}  // namespace starsail
