/*
 * Rewrites text one character at a time, so the result is as long as the input. Changing the first
 * letter of a marker word is enough to break it, and the rest of the word is copied unchanged.
 */
#include "tools/probe/anchor_safe_text.h"

#include <array>

#include "tools/cli/arguments.h"

namespace starsail::tools {
namespace {

// For example, "[" is 0x5B and becomes 0xFF3B.
constexpr wchar_t fullWidthOffset = 0xFEE0;  // U+0021..U+007E -> U+FF01..U+FF5E

bool startsMarkerWord(std::wstring_view text, std::size_t at) {
  static constexpr std::array<std::wstring_view, 2> words = {L"active", L"disk:"};
  for (std::wstring_view word : words) {
    if (sameWord(text.substr(at, word.size()), word)) return true;
  }
  return false;
}

}  // namespace

std::wstring anchorSafeText(std::wstring_view text) {
  std::wstring safe;
  safe.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    wchar_t c = text[i];
    if (c < 0x20 || c == 0x7F) {
      safe += L' ';
    } else if (c == L'[' || c == L']' || startsMarkerWord(text, i)) {
      safe += static_cast<wchar_t>(c + fullWidthOffset);
    } else {
      safe += c;
    }
  }
  return safe;
}

}  // namespace starsail::tools
