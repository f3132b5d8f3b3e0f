// How the program shows a size to the user, in lists and in messages alike: one rule, so two
// figures side by side always compare.
#pragma once
#include <cstdint>
#include <string>

namespace starsail {

// Units of 1,024 bytes divided by 1,000,000, rounded half up to two decimals, written without
// trailing zeros, "GB" appended: 52,428,800 units of 1,024 bytes give "52.43GB", 4,000 give "0GB".
// The partition list shows every size so, small ones too.
std::string gigabyteText(std::uint64_t bytes);

// The same rule, stepping down a unit (units of 1,024 bytes divided by 1,000: "MB"; the units
// themselves: "KB") where the size is under one of the larger unit, so a message never reads
// "0GB". (The download page's MB figures and the image list's whole MB keep formats of their own.)
std::string sizeText(std::uint64_t bytes);

}  // namespace starsail
