// The byte forms of the values kept in a NamedFieldBlock's fields: little-endian integers and
// singles, and UTF-16LE texts with their terminating zero inside the field.
#pragma once
#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "download/named_field_block.h"

namespace starsail::field_codec {

using Bytes = std::vector<std::uint8_t>;

template <class T>
concept FieldNumber = std::is_integral_v<T> || std::is_same_v<T, float>;

template <class T>
using UnsignedOf =
    typename std::conditional_t<std::is_same_v<T, float>, std::type_identity<std::uint32_t>, std::make_unsigned<T>>::type;

template <FieldNumber T>
Bytes littleEndianBytes(T value) {
  const auto bits = std::bit_cast<UnsignedOf<T>>(value);
  Bytes out(sizeof(T));
  for (std::size_t i = 0; i < sizeof(T); ++i) out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  return out;
}

// The value of exactly sizeof(T) little-endian bytes; 0 for any other length (a missing field).
template <FieldNumber T>
T fromLittleEndian(std::span<const std::uint8_t> bytes) {
  if (bytes.size() != sizeof(T)) return T{};
  UnsignedOf<T> bits = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<UnsignedOf<T>>(UnsignedOf<T>{bytes[i]} << (8 * i));
  return std::bit_cast<T>(bits);
}

// UTF-8 text as the fieldSize bytes of a UTF-16LE text field: the text, a terminating zero and
// zero padding. A text too long for the field is cut before a whole character so that the
// terminating zero still fits. Malformed UTF-8 becomes U+FFFD.
Bytes wideTextField(std::string_view utf8, std::uint32_t fieldSize);

// The UTF-16LE text of a field up to its first zero character (or the field's end), as UTF-8.
// Unpaired surrogates become U+FFFD.
std::string textOfWideField(std::span<const std::uint8_t> field);

// Typed reads and writes of a block's fields by name. A read of a missing field gives 0 or an
// empty text; a write tells whether the field exists.
template <FieldNumber T>
T readNumber(const NamedFieldBlock& block, std::string_view field) {
  return fromLittleEndian<T>(block.getField(field));
}
template <FieldNumber T>
bool writeNumber(NamedFieldBlock& block, std::string_view field, T value) {
  return block.setField(field, littleEndianBytes(value));
}
std::string readWideText(const NamedFieldBlock& block, std::string_view field);
bool writeWideText(NamedFieldBlock& block, std::string_view field, std::string_view utf8);

}  // namespace starsail::field_codec
