// The replacement text of one match, with the VBScript "$" forms expanded.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace starsail::regex_object {

// `bounds` holds byte positions in `subject`: start and end of the match, then of each group
// (unset when a group took no part, which expands to nothing). Forms: "$&" the match, "$`" the
// text before it, "$'" the text after it, "$1".."$99" a group, "$$" a dollar sign; any other
// "$" is kept as it is.
std::string expandReplacement(std::string_view replacement, std::string_view subject,
                              const std::vector<std::size_t>& bounds);

}  // namespace starsail::regex_object
