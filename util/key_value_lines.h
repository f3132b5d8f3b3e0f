// The program's small record files: one "key=value" line per fact, CR LF or LF. A line without
// "=" is passed over.
#pragma once
#include <functional>
#include <string_view>

namespace starsail {

void forEachKeyValue(std::string_view text, const std::function<void(std::string_view key, std::string_view value)>& visit);

}  // namespace starsail
