/*
 * Hashes an open file in pieces of 1 MiB, so memory use does not grow with the file, and returns
 * the digest as hex text.
 */
#include "sha256.h"

#include <openssl/evp.h>

#include <memory>
#include <vector>

namespace starsail::server {

std::optional<std::string> sha256Hex(const OpenFile& file) {
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) return std::nullopt;
  std::vector<char> buffer(1024 * 1024);
  for (std::uint64_t offset = 0;;) {
    // The offset moves on by what was really read, so a short read only leads to another one. A
    // negative count gives up the whole digest rather than returning one of a partial file.
    const auto count = file.readAt(offset, buffer);
    if (count < 0) return std::nullopt;
    if (count == 0) break;
    if (EVP_DigestUpdate(context.get(), buffer.data(), static_cast<std::size_t>(count)) != 1) return std::nullopt;
    offset += static_cast<std::uint64_t>(count);
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1) return std::nullopt;
  static constexpr char hex[] = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: the byte 0xA7 becomes "a7".
    text += hex[digest[i] >> 4];
    text += hex[digest[i] & 0x0F];
  }
  return text;
}

}  // namespace starsail::server
