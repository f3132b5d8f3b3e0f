/*
 * Picks the type by comparing the lower-cased extension with a small fixed table.
 */
#include "content_type.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace starsail::server {

std::string contentTypeOf(const std::filesystem::path& file) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> types{{
      {".txt", "text/plain; charset=gbk"},
      {".ini", "text/plain; charset=gbk"},
      {".html", "text/html"},
      {".sha256", "text/plain; charset=utf-8"},  // a digest and a file name, as sha256sum writes them
      {".png", "image/png"},
      {".gif", "image/gif"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".ico", "image/x-icon"},
  }};
  // Only the last extension counts, dot included: "disk.img.sha256" gives ".sha256". A name
  // without one gives empty text, which matches no entry.
  std::string extension = file.extension().string();
  // Shifts only A to Z, whatever the locale, so ".PNG" matches ".png".
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  for (const auto& [suffix, type] : types) {
    if (extension == suffix) return std::string(type);
  }
  return "application/octet-stream";
}

}  // namespace starsail::server
