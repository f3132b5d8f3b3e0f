#pragma once
// The Content-Type a served file is sent with, from its extension.

#include <filesystem>
#include <string>

namespace starsail::server {

// Texts (.txt, .ini) are the catalogue's, written in code page 936, and say so; web pages carry
// their own charset; pictures by kind; everything else, disk images included, as plain bytes.
std::string contentTypeOf(const std::filesystem::path& file);

}  // namespace starsail::server
