// Free text (a volume label, a file-system name) made safe to stand on a partition line.
//
// The program finds facts by markers anywhere on a line: the label between "l:[" and "]", the
// letter after ") [", the active partition by the word "Active", an IDE first disk by
// "DISK: 1" followed by "IDE". A label is the user's own text, so it could end the label early,
// fake a drive part, mark a partition active that is not, or pass for the first disk's line.
// Those characters are shown in their full-width forms instead: "[" and "]" as U+FF3B and
// U+FF3D, and the first letter of the words "active" and "disk:" (in any letter case) as its
// full-width letter; control characters become blanks. Everything else is kept as it is.
#pragma once
#include <string>
#include <string_view>

namespace starsail::tools {

std::wstring anchorSafeText(std::wstring_view text);

}  // namespace starsail::tools
