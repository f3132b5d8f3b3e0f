// Little-endian fields of the on-disk structures.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace starsail::wim {

template <typename T>
T readLittle(std::string_view bytes, std::size_t at, std::size_t width = sizeof(T)) {
  T value = 0;
  for (std::size_t i = 0; i < width; ++i) value |= T(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return value;
}

}  // namespace starsail::wim
