/*
 * Turns the text of a Range header into one decision: the whole file, one inclusive span of bytes,
 * or a refusal. The syntax is judged before the file size, so a malformed header selects the whole
 * file even when the file is empty.
 */
#include "byte_range.h"

#include <charconv>
#include <optional>

namespace starsail::server {
namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A run of decimal digits only (no sign, no blanks), fitting 64 bits.
std::optional<std::uint64_t> number(std::string_view digits) {
  std::uint64_t value = 0;
  if (digits.empty()) return std::nullopt;
  // The conversion stops at the first character that is no digit, so "12x" is caught by comparing
  // the end, and a number beyond 64 bits by the error code.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

constexpr ByteRangeAnswer wholeFile{ByteRangeAnswer::Kind::WholeFile};
constexpr ByteRangeAnswer unsatisfiable{ByteRangeAnswer::Kind::Unsatisfiable};

ByteRangeAnswer partial(std::uint64_t first, std::uint64_t last) {
  return {ByteRangeAnswer::Kind::Partial, first, last};
}

}  // namespace

ByteRangeAnswer answerRange(std::string_view header, std::uint64_t fileSize) {
  constexpr std::string_view unit = "bytes=";
  header = trimmed(header);
  if (header.substr(0, unit.size()) != unit) return wholeFile;
  const std::string_view rangeText = trimmed(header.substr(unit.size()));
  if (rangeText.find(',') != std::string_view::npos) return wholeFile;
  const auto dash = rangeText.find('-');
  if (dash == std::string_view::npos) return wholeFile;
  const std::string_view firstText = rangeText.substr(0, dash);
  const std::string_view lastText = rangeText.substr(dash + 1);

  if (firstText.empty()) {  // "-N": the last N bytes
    const auto suffix = number(lastText);
    if (!suffix) return wholeFile;
    if (*suffix == 0 || fileSize == 0) return unsatisfiable;
    // Of 1000 bytes, "-200" gives 800 to 999. A suffix of 5000 starts at 0, because the unsigned
    // subtraction would wrap.
    return partial(*suffix >= fileSize ? 0 : fileSize - *suffix, fileSize - 1);
  }
  const auto first = number(firstText);
  if (!first) return wholeFile;
  std::optional<std::uint64_t> last;
  if (!lastText.empty()) {
    last = number(lastText);
    if (!last || *last < *first) return wholeFile;
  }
  // An empty file ends here for every first byte, so fileSize - 1 below cannot wrap.
  if (*first >= fileSize) return unsatisfiable;
  return partial(*first, last && *last < fileSize ? *last : fileSize - 1);
}

}  // namespace starsail::server
