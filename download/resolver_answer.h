// The download-link resolver: the request for a catalogue key and what its answer says.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace starsail {

// base + "/v/down.php?u=" + the key percent-encoded + ".undefined." + the random letters.
std::string resolverUrl(std::string_view baseUrl, std::string_view catalogueKey, std::string_view letters);

struct ResolverAnswer {
  std::string location;  // the image's download address
  std::string fileName;  // a plain file name, safe to join to a folder
};

// The "Location: " line and the "fname=" value of the raw response headers. Nothing when either
// is missing, or when the name holds nothing usable as a file name.
std::optional<ResolverAnswer> readResolverAnswer(std::string_view responseHeaders);

// The name reduced to a plain Windows file name: only the part after the last "\" or "/", no
// drive, no characters Windows forbids. Empty when nothing is left, and for a name Windows would
// not take as that file: one ending in a dot or blank ("..", "a.gho ."), or a device name in
// any form ("NUL .gho", "com1.txt", "CONOUT$").
std::string plainFileName(std::string_view name);

// The folder and the file name with exactly one "\" between them (none after an empty folder).
std::string imagePathOf(std::string_view folder, std::string_view fileName);

// The status code of a raw response header block ("HTTP/1.1 200 OK" -> 200); 0 when unreadable.
int responseStatus(std::string_view responseHeaders);

// The Content-Length a raw response header block announces; nothing when it announces none.
std::optional<std::uint64_t> contentLengthOf(std::string_view responseHeaders);

}  // namespace starsail
