// Texts the catalogue server publishes, read as the server writes them (code page 936).
#pragma once
#include <string>
#include <string_view>

namespace starsail {

// A GET of catalogueBaseUrl + path, decoded to UTF-8; empty when the fetch fails.
std::string fetchServerText(std::string_view path);

}  // namespace starsail
