/*
 * Copies text into and out of fixed-size, zero-terminated buffers, cutting on UTF-8 character
 * boundaries.
 */
#include "platform/kit/notify_record.h"

#include <cstring>

namespace starsail::kit {

namespace {

bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

void setRecordText(char* buffer, std::size_t capacity, std::string_view text) {
  std::size_t length = text.size();
  if (length >= capacity) {
    // One byte stays free for the terminator, so capacity must be at least 1. "ab确" in 4 bytes
    // starts at length 3, inside the last character, and backs up to "ab".
    length = capacity - 1;
    while (length > 0 && continuationByte(text[length])) --length;  // text[length] would start the cut-off part
  }
  std::memset(buffer, 0, capacity);
  std::memcpy(buffer, text.data(), length);
}

std::string_view recordText(const char* buffer, std::size_t capacity) {
  const void* end = std::memchr(buffer, 0, capacity);
  return {buffer, end ? std::size_t(static_cast<const char*>(end) - buffer) : capacity};
}

}  // namespace starsail::kit
