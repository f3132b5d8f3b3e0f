/*
 * Reads the digest published beside an image and computes that of a file on disk.
 * publishedDigestOf sorts an answer into none, digest or unreadable, with digestOfSidecar judging
 * the body of a 200 answer, and keeps a printable reading for the log. fileSha256Hex hashes the
 * file piece by piece and yields the same lower-case form, so the two texts can be compared
 * directly.
 */
#include "download/image_digest.h"

#include "download/url_parts.h"
#include "platform/files.h"
#include "util/ascii_text.h"
#include "util/sha256.h"

namespace starsail {

namespace {

constexpr std::size_t digestDigits = 64;

bool startsWithDigest(std::string_view text) {
  return text.size() >= digestDigits &&
         text.substr(0, digestDigits).find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

// The text as the log shows it: the first bytes, line breaks and other control bytes escaped.
std::string printable(std::string_view text) {
  constexpr std::size_t shown = 160;
  std::string out;
  for (char c : text.substr(0, shown)) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass unchanged. A control byte without a short form is written as two hex
    // digits, 0x1B as "\x1b".
    if (byte >= 0x20 && byte != 0x7F) out += c;
    else out += byte == '\n' ? "\\n" : byte == '\r' ? "\\r" : "\\x" + std::string(1, "0123456789abcdef"[byte >> 4]) + "0123456789abcdef"[byte & 15];
  }
  if (text.size() > shown) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace

std::optional<std::string> digestOfSidecar(std::string_view text) {
  text = trimBlanks(text);
  if (!startsWithDigest(text) || text.find_first_of("\r\n") != std::string_view::npos) return std::nullopt;
  const std::string digest = lowerAscii(text.substr(0, digestDigits));
  if (text.size() == digestDigits) return digest;
  // A 65th hex digit ends up here: a longer run of digits is refused, not cut down to 64.
  if (text[digestDigits] != ' ' && text[digestDigits] != '\t') return std::nullopt;
  std::string_view name = trimBlanks(text.substr(digestDigits));
  // sha256sum puts an asterisk before the name of a file read in binary mode.
  if (name.starts_with('*')) name.remove_prefix(1);
  // A second digest where the name should be: which of the two would be the image's?
  if (name.empty() || startsWithDigest(name)) return std::nullopt;
  return digest;
}

PublishedDigest publishedDigestOf(const HttpAnswer& sidecar) {
  PublishedDigest published;
  if (sidecar.failure != HttpFailure::none) {
    published.kind = PublishedDigest::Kind::unreadable;
    published.reading = std::string(httpFailureName(sidecar.failure));
    return published;
  }
  published.reading = "status " + std::to_string(sidecar.status) + ", \"" + printable(sidecar.body) + "\"";
  // The kind is still none here: a missing sidecar is a clear answer, unlike a status of 500,
  // which ends as unreadable below.
  if (sidecar.status == 404 || sidecar.status == 410) return published;
  const std::optional<std::string> digest = sidecar.status == 200 ? digestOfSidecar(sidecar.body) : std::nullopt;
  published.kind = digest ? PublishedDigest::Kind::digest : PublishedDigest::Kind::unreadable;
  published.digest = digest.value_or(std::string());
  return published;
}

std::string sidecarUrl(std::string_view imageUrl) { return urlWithPathSuffix(imageUrl, ".sha256"); }

std::optional<std::string> fileSha256Hex(std::string_view path, const HashProgress& progress) {
  // A size that cannot be found is reported to progress as a total of 0.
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
  // A hash over part of the file would look like a valid digest but belong to other content.
  if (!whole) return std::nullopt;
  return hash.finishHex();
}

}  // namespace starsail
