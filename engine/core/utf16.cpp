/*
 * Converts between UTF-16LE fields in fixed-size records, UTF-8 strings and paths. Both field
 * directions go through single code points, and what cannot be decoded becomes the replacement
 * character instead of failing the whole text.
 */
#include "engine/core/utf16.h"

#include <cstring>

namespace starsail::engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Moves `pos` past the lead byte at least, so a caller's loop always ends. On malformed input it
// moves no further, and decoding resumes at the very next byte.
char32_t decodeUtf8(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) return lead;
  const int extra = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0 || pos + extra > text.size()) return kReplacement;
  // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 further bytes. C3 A9
  // gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
  char32_t cp = lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return kReplacement;
    cp = (cp << 6) | (next & 0x3F);
  }
  static constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms too: C0 80 decodes to 0, below the 0x80 that two bytes must reach.
  if (cp < kShortest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  pos += extra;
  return cp;
}

void encodeUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
    return;
  }
  const int extra = cp < 0x800 ? 1 : cp < 0x10000 ? 2 : 3;
  static constexpr unsigned char kLeadMark[] = {0, 0xC0, 0xE0, 0xF0};
  out += static_cast<char>(kLeadMark[extra] | (cp >> (6 * extra)));
  for (int shift = 6 * (extra - 1); shift >= 0; shift -= 6) out += static_cast<char>(0x80 | ((cp >> shift) & 0x3F));
}

}  // namespace

std::string utf8FromUtf16Field(const std::uint8_t* field, std::size_t fieldBytes) {
  std::string out;
  const std::size_t units = fieldBytes / 2;
  // Put together byte by byte, so neither the field's alignment nor the machine's byte order
  // matters.
  auto unitAt = [field](std::size_t i) { return static_cast<char32_t>(field[2 * i] | (field[2 * i + 1] << 8)); };
  for (std::size_t i = 0; i < units; ++i) {
    const char32_t unit = unitAt(i);
    if (unit == 0) break;
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units && unitAt(i + 1) >= 0xDC00 && unitAt(i + 1) <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      encodeUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00));
      ++i;
    } else {
      encodeUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
    }
  }
  return out;
}

void putUtf16Field(std::uint8_t* field, std::size_t fieldBytes, std::string_view utf8) {
  std::memset(field, 0, fieldBytes);
  if (fieldBytes < 2) return;
  // One unit is kept back for the terminating zero: an 8-byte field holds 3 units of text.
  const std::size_t room = fieldBytes / 2 - 1;
  std::size_t units = 0;
  auto put = [&](char32_t unit) {
    field[2 * units] = static_cast<std::uint8_t>(unit & 0xFF);
    field[2 * units + 1] = static_cast<std::uint8_t>(unit >> 8);
    ++units;
  };
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t cp = decodeUtf8(utf8, pos);
    if (cp >= 0x10000) {
      // A surrogate pair goes in whole or not at all.
      if (units + 2 > room) break;
      put(0xD800 + ((cp - 0x10000) >> 10));
      put(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      if (units + 1 > room) break;
      put(cp);
    }
  }
}

std::filesystem::path pathFromUtf8(std::string_view utf8) {
  // A u8string makes the path read the bytes as UTF-8; a plain char string would be taken in the
  // platform's narrow encoding, which on Windows may differ.
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8FromPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace starsail::engine
