#include "download/image_digest.h"

#include "download/url_parts.h"
#include "platform/files.h"
#include "util/ascii_text.h"
#include "util/sha256.h"

namespace starsail {

std::optional<std::string> digestOfSidecar(std::string_view text) {
  text = trimBlanks(text);
  constexpr std::size_t digits = 64;
  if (text.size() < digits) return std::nullopt;
  const std::string digest = lowerAscii(text.substr(0, digits));
  if (digest.find_first_not_of("0123456789abcdef") != std::string::npos) return std::nullopt;
  if (text.size() > digits && text[digits] != ' ' && text[digits] != '\t') return std::nullopt;
  return digest;
}

std::string sidecarUrl(std::string_view imageUrl) { return urlWithPathSuffix(imageUrl, ".sha256"); }

std::optional<std::string> fileSha256Hex(std::string_view path, const HashProgress& progress) {
  const std::uint64_t total = fileSize(path).value_or(0);
  // Large reads keep the disk streaming; the hash itself is the slower side.
  constexpr std::size_t chunk = 4 * 1024 * 1024;
  Sha256 hash;
  std::uint64_t done = 0;
  const bool whole = readFileChunks(path, chunk, [&](std::string_view bytes) {
    hash.update(bytes);
    done += bytes.size();
    if (progress) progress(done, total);
    return true;
  });
  if (!whole) return std::nullopt;
  return hash.finishHex();
}

}  // namespace starsail
