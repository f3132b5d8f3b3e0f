// The notification-area icon's record as the shell takes it, version 2: 488 bytes, every field
// 32 bits wide (the layout of the 32-bit shell). Texts are UTF-8, zero-terminated.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace starsail::kit {

struct NotifyRecord {
  std::int32_t size;              // always notifyRecordSize
  std::int32_t window;            // the owner window
  std::int32_t iconId;            // always 1
  std::int32_t flags;             // notifyFlag* below
  std::int32_t callbackMessage;   // always trayCallbackMessage
  std::int32_t icon;              // the icon handle
  char tip[128];
  std::int32_t state;
  std::int32_t stateMask;
  char info[256];                 // balloon text
  std::int32_t timeoutOrVersion;
  char infoTitle[64];             // balloon title
  std::int32_t infoFlags;         // balloon icon kind
};

inline constexpr std::int32_t notifyRecordSize = 488;
static_assert(sizeof(NotifyRecord) == notifyRecordSize);
static_assert(offsetof(NotifyRecord, window) == 4 && offsetof(NotifyRecord, iconId) == 8);
static_assert(offsetof(NotifyRecord, flags) == 12 && offsetof(NotifyRecord, callbackMessage) == 16);
static_assert(offsetof(NotifyRecord, icon) == 20 && offsetof(NotifyRecord, tip) == 24);
static_assert(offsetof(NotifyRecord, state) == 152 && offsetof(NotifyRecord, stateMask) == 156);
static_assert(offsetof(NotifyRecord, info) == 160 && offsetof(NotifyRecord, timeoutOrVersion) == 416);
static_assert(offsetof(NotifyRecord, infoTitle) == 420 && offsetof(NotifyRecord, infoFlags) == 484);

inline constexpr std::int32_t notifyFlagMessage = 1;
inline constexpr std::int32_t notifyFlagIcon = 2;
inline constexpr std::int32_t notifyFlagTip = 4;
inline constexpr std::int32_t notifyFlagInfo = 16;

// Window and icon handles are significant in their low 32 bits on 64-bit Windows too; widening
// extends the sign, as the system does.
inline std::int32_t handleField(std::uintptr_t handle) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(handle));
}
inline std::uintptr_t handleOfField(std::int32_t field) {
  return static_cast<std::uintptr_t>(static_cast<std::intptr_t>(field));
}

// Writes text into a record buffer, zero-filled behind it. A text longer than the buffer holds
// is cut at the last whole character that fits, so the shell never sees half a character.
void setRecordText(char* buffer, std::size_t capacity, std::string_view text);
template <std::size_t N>
void setRecordText(char (&buffer)[N], std::string_view text) {
  setRecordText(buffer, N, text);
}

// The text in a record buffer (up to its terminator).
std::string_view recordText(const char* buffer, std::size_t capacity);

}  // namespace starsail::kit
