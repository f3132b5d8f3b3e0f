// WMI in any namespace, for the Win32 routines that need more than root\CIMV2.
#pragma once
#include <optional>
#include <string_view>

#include "platform/wmi.h"

namespace starsail {

// The property of the last instance the query gives in the namespace; nothing without a
// connection, when the query fails or when no instance comes back.
std::optional<WmiValue> queryWmiPropertyIn(std::string_view nameSpace, std::string_view query,
                                           std::string_view property);

}  // namespace starsail
