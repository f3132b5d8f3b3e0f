// Running a compiled pattern: a backtracking matcher that keeps its choice points on the heap,
// so the length of the text never turns into depth of the call stack.
#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

#include "util/regex_object_program.h"

namespace starsail::regex_object {

inline constexpr std::size_t kUnset = static_cast<std::size_t>(-1);

// Finds the leftmost match that starts at or after `from`. On success `slots` holds the start
// and end of the whole match and of every group (kUnset for a group that took no part).
bool search(const Program& program, std::u32string_view text, std::size_t from, std::vector<std::size_t>& slots);

}  // namespace starsail::regex_object
