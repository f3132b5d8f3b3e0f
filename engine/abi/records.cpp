/*
 * Translates between the engine's own structures and the byte records that cross the C interface.
 * Fields are reached by byte offset, and multi-byte numbers are read and written one byte at a
 * time, so neither alignment nor the processor's byte order matters. Texts pass through the UTF-16
 * field helpers, which are given each field's size.
 */
#include "engine/abi/records.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "engine/core/utf16.h"
#include "engine/include/xldl_records.h"

namespace starsail::engine {
namespace {

// The bytes 04 03 02 01 give 0x01020304. Each is widened to unsigned before its shift, because a
// plain int could overflow into its sign bit at 24.
std::uint32_t readU32(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
         (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

// T must be 4 or 8 bytes wide, or bit_cast does not compile. A float is stored by its bit pattern:
// 1.0f is 0x3F800000 and goes out as 00 00 80 3F.
template <class T>
void putLittleEndian(std::uint8_t* at, T value) {
  using Bits = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
  const auto bits = std::bit_cast<Bits>(value);
  for (std::size_t i = 0; i < sizeof(T); ++i) at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// A value too large for the field stops at 2,147,483,647; 3,000,000,000 would otherwise turn
// negative in the cast.
std::int32_t clampedInt32(std::uint64_t value) {
  return static_cast<std::int32_t>(std::min<std::uint64_t>(value, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

TaskRequest readTaskParamRecord(const std::uint8_t* record) {
  TaskRequest request;
  request.url = utf8FromUtf16Field(record + XL_PARAM_TASK_URL, XL_PARAM_TASK_URL_SIZE);
  request.referer = utf8FromUtf16Field(record + XL_PARAM_REF_URL, XL_PARAM_REF_URL_SIZE);
  request.cookies = utf8FromUtf16Field(record + XL_PARAM_COOKIES, XL_PARAM_COOKIES_SIZE);
  request.fileName = utf8FromUtf16Field(record + XL_PARAM_FILENAME, XL_PARAM_FILENAME_SIZE);
  request.savePath = utf8FromUtf16Field(record + XL_PARAM_SAVE_PATH, XL_PARAM_SAVE_PATH_SIZE);
  request.disableAutoRename = readU32(record + XL_PARAM_DISABLE_AUTO_RENAME) != 0;
  request.resume = readU32(record + XL_PARAM_IS_RESUME) != 0;
  return request;
}

void writeTaskInfoRecord(const TaskSnapshot& snapshot, std::uint8_t* record) {
  // Clearing first means that bytes no later line writes read as 0, not as leftovers of an earlier
  // query.
  std::memset(record, 0, XL_INFO_SIZE);
  const ProgressView& p = snapshot.progress;
  putLittleEndian<std::int32_t>(record + XL_INFO_STAT, snapshot.state);
  putLittleEndian<std::int32_t>(record + XL_INFO_FAIL_CODE, static_cast<std::int32_t>(snapshot.failCode));
  putUtf16Field(record + XL_INFO_FILENAME, XL_INFO_FILENAME_SIZE, snapshot.fileName);
  // An unknown size is reported as 0, just like an empty file.
  putLittleEndian<std::int64_t>(record + XL_INFO_TOTAL_SIZE, static_cast<std::int64_t>(p.totalSize.value_or(0)));
  putLittleEndian<std::int64_t>(record + XL_INFO_TOTAL_DOWNLOAD, static_cast<std::int64_t>(p.done));
  putLittleEndian<float>(record + XL_INFO_PERCENT, snapshot.fraction);
  putLittleEndian<std::int32_t>(record + XL_INFO_SRC_TOTAL, p.connections);
  putLittleEndian<std::int32_t>(record + XL_INFO_SRC_USING, p.transferring);
  putLittleEndian<std::int32_t>(record + XL_INFO_SPEED, clampedInt32(p.bytesPerSecond));
  // This flag is a single byte, unlike the four-byte one below; a wider write would spill into the
  // bytes behind it.
  record[XL_INFO_IS_ORIGIN_USABLE] = p.confirmed ? 1 : 0;
  putLittleEndian<std::int32_t>(record + XL_INFO_IS_CREATING_FILE, p.creatingFile ? 1 : 0);
}

}  // namespace starsail::engine
