#pragma once
// The answer to a "Range" request header for a file of a known size. One range at a time: a
// request for several ranges gets the whole file, which HTTP allows a server to send instead.

#include <cstdint>
#include <string_view>

namespace starsail::server {

struct ByteRangeAnswer {
  enum class Kind { WholeFile, Partial, Unsatisfiable };
  Kind kind = Kind::WholeFile;
  std::uint64_t first = 0;  // Partial only: first and last byte, both inclusive
  std::uint64_t last = 0;
};

// header: the value of the Range header. A header that is not a single well-formed byte range
// is ignored (the whole file); a range that starts at or past the end, or asks for an empty
// suffix, cannot be satisfied; an end past the file's end is cut to the last byte.
ByteRangeAnswer answerRange(std::string_view header, std::uint64_t fileSize);

}  // namespace starsail::server
