// A long path shown in a narrow place: cut in the middle, so its drive and the name of its last
// folder or file stay readable ("D:\StarSail\…\Images\").
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace starsail::kit {

// The path whole when it fits; else its first part, as many folders after it as fit, "…" and
// its last part (with a trailing backslash kept). When not even that fits, the shortest such
// form: the caller cuts it further at its end. Text without a middle folder comes back whole.
std::string shortenPath(std::string_view path, const std::function<bool(const std::string&)>& fits);

}  // namespace starsail::kit
