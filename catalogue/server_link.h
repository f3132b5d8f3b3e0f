// Links that come from the server (catalogue items, the update link, the share link) are
// outside input: only web links are handed to the shell, never a program or document path.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace starsail {

// The link without surrounding blanks and line breaks when it is an http or https URL with a
// host and no control characters; nothing otherwise.
std::optional<std::string> webLink(std::string_view text);

inline constexpr const char* refusedLinkText = "服务器提供的链接不是网址，已拒绝打开。";

// Opens the link with the shell when it is a web link; true when it was opened. Any other
// non-empty text is refused with a notice that says so.
bool openServerLink(std::string_view text);

}  // namespace starsail
