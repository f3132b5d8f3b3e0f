// Cutting a value out of a larger text by the markers around it.
#pragma once
#include <string>
#include <string_view>

namespace starsail {

// The text after the first `startMarker` found from the 1-based byte `startPosition` and before
// the next `endMarker` behind it; empty when either marker is missing.
//  - "#引号" in either marker stands for a double quote, so callers can write quoted markers.
//  - An empty start marker is found at the first byte of any non-empty text, wherever the
//    search starts; an empty end marker is found at once, so the result is then empty.
//  - A start position below 1 searches from the first byte.
//  - ignoreCase folds the ASCII letters of both searches; every other byte compares exactly.
// Texts are UTF-8, so no marker can match from the middle of a character.
std::string textBetween(std::string_view text, std::string_view startMarker, std::string_view endMarker,
                        int startPosition = 1, bool ignoreCase = false);

// Replaces every "#引号" by a double quote: the way callers write a quote inside a marker or
// a pattern.
std::string expandQuoteToken(std::string_view text);

}  // namespace starsail
