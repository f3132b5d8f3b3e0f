/*
 * Converts text between UTF-8 and the fixed-size UTF-16LE form a block's fields hold. Writing
 * first asks the block for the field's size and encodes to exactly that many bytes, because
 * setField leaves whatever lies past a shorter value and an old text's tail would survive. Reading
 * decodes a copy of the field.
 */
#include "download/named_field_block_codec.h"

#include <cstddef>

#include "util/codepage_utf8.h"

namespace starsail::field_codec {
namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

// Decodes one UTF-8 sequence at text[pos], advancing pos; malformed input yields U+FFFD and
// consumes one byte.
char32_t nextCodePoint(std::string_view text, std::size_t& pos) {
  const Utf8Char c = readUtf8(text, pos);
  pos += c.length;
  return c.valid ? c.codePoint : replacementCharacter;
}

void putUnit(Bytes& out, std::size_t at, char16_t unit) {
  out[at] = static_cast<std::uint8_t>(unit & 0xFF);
  out[at + 1] = static_cast<std::uint8_t>(unit >> 8);
}

}  // namespace

Bytes wideTextField(std::string_view utf8, std::uint32_t fieldSize) {
  Bytes out(fieldSize, 0);
  // Without this return, a size of 0 or 1 would make the unsigned room below wrap to a huge
  // number.
  if (fieldSize < 2) return out;
  // Room for text units: everything but the terminating zero.
  const std::size_t room = fieldSize / 2 - 1;
  std::size_t units = 0;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t cp = nextCodePoint(utf8, pos);
    const std::size_t needed = cp >= 0x10000 ? 2 : 1;
    // An 8-byte field has room for 3 units: after two plain characters a surrogate pair would need
    // 4, so nothing of it is written.
    if (units + needed > room) break;
    if (needed == 2) {
      // U+1F600 less 0x10000 is 0xF600, which gives the units 0xD83D and 0xDE00.
      putUnit(out, 2 * units++, static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      putUnit(out, 2 * units++, static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      putUnit(out, 2 * units++, static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string textOfWideField(std::span<const std::uint8_t> field) {
  std::string out;
  const std::size_t count = field.size() / 2;
  auto unitAt = [&](std::size_t i) { return static_cast<char16_t>(field[2 * i] | (field[2 * i + 1] << 8)); };
  for (std::size_t i = 0; i < count; ++i) {
    const char16_t unit = unitAt(i);
    if (unit == 0) break;
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < count) {
      const char16_t low = unitAt(i + 1);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        appendUtf8(out, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    // A surrogate that gets here has no partner; the unit after it is still decoded on its own.
    appendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? replacementCharacter : unit);
  }
  return out;
}

std::string readWideText(const NamedFieldBlock& block, std::string_view field) {
  return textOfWideField(block.getField(field));
}

bool writeWideText(NamedFieldBlock& block, std::string_view field, std::string_view utf8) {
  const auto size = static_cast<std::uint32_t>(block.getField(field).size());
  return size > 0 && block.setField(field, wideTextField(utf8, size));
}

}  // namespace starsail::field_codec
