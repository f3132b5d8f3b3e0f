// The SHA-256 digest a server may publish beside an image (the image's address with ".sha256"
// appended to its path), and the digest of the downloaded file.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/http.h"

namespace starsail {

// The digest of a sidecar text: one line of 64 hex digits (lower-cased), optionally followed by
// blanks and a name, as sha256sum writes it. Nothing when the text is anything else: an HTML
// page, 63 or 65 digits, two digests, several lines.
std::optional<std::string> digestOfSidecar(std::string_view text);

// What the server says about an image's digest. A sidecar that is not there (404, 410) is no
// digest; any other answer that is not exactly one digest cannot be read, and an image it
// stands beside is never installed: it cannot be told from a damaged one.
struct PublishedDigest {
  enum class Kind { none, digest, unreadable };
  Kind kind = Kind::none;
  std::string digest;   // 64 lower-case hex digits, for a digest
  std::string reading;  // what was read, for the log: the status, or the failure, and the text
};
PublishedDigest publishedDigestOf(const HttpAnswer& sidecar);

// What a sidecar may cost: a line of text, soon.
inline constexpr HttpBounds sidecarBounds{httpDeadlineMs, 64 * 1024};

// The address of an image's sidecar.
std::string sidecarUrl(std::string_view imageUrl);

// Reports bytes hashed so far and the file's size.
using HashProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;

// The SHA-256 of a file as 64 lower-case hex digits; nothing when it cannot be read to its end.
std::optional<std::string> fileSha256Hex(std::string_view path, const HashProgress& progress = {});

}  // namespace starsail
