// The SHA-256 digest a server may publish beside an image (the image's address with ".sha256"
// appended to its path), and the digest of the downloaded file.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace starsail {

// The digest of a sidecar text: 64 hex digits (lower-cased), optionally followed by blanks and
// a name, as sha256sum writes it. Nothing when the text is not of that form.
std::optional<std::string> digestOfSidecar(std::string_view text);

// The address of an image's sidecar.
std::string sidecarUrl(std::string_view imageUrl);

// Reports bytes hashed so far and the file's size.
using HashProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;

// The SHA-256 of a file as 64 lower-case hex digits; nothing when it cannot be read to its end.
std::optional<std::string> fileSha256Hex(std::string_view path, const HashProgress& progress = {});

}  // namespace starsail
