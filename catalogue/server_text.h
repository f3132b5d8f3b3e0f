// Texts the catalogue server publishes, read as the server writes them (code page 936), each
// within the bounds of its kind: a list is at most 1 MB, the update and share files 64 KB, so
// no answer can freeze a window that shows it.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/http.h"

namespace starsail {

inline constexpr HttpBounds listFileBounds{httpDeadlineMs, 1 << 20};
inline constexpr HttpBounds smallFileBounds{httpDeadlineMs, 64 * 1024};
// A picture of a catalogue item; larger, so it gets more time.
inline constexpr HttpBounds pictureBounds{2 * httpDeadlineMs, 16 << 20};

// The bounds of a file below catalogueBaseUrl: the lists', or the small files'.
HttpBounds serverFileBounds(std::string_view path);

// A GET of catalogueBaseUrl + path within its bounds, decoded to UTF-8; nothing when the server
// gave no answer with 200.
std::optional<std::string> fetchServerAnswer(std::string_view path);

// The same, empty when the fetch fails.
std::string fetchServerText(std::string_view path);

}  // namespace starsail
