/*
 * Stamps a file through the error-code calls, so a failed query gives an empty result instead of
 * an exception, and compares such stamps.
 */
#include "engine/core/part_stamp.h"

namespace starsail::engine {

std::optional<PartStamp> stampOf(const std::filesystem::path& file) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  if (error) return std::nullopt;
  const auto modified = std::filesystem::last_write_time(file, error);
  if (error) return std::nullopt;
  return PartStamp{size, static_cast<std::int64_t>(modified.time_since_epoch().count())};
}

bool stillFits(const PartStamp& recorded, const PartStamp& now) {
  // Size 100 at tick 50 still fits 100 at 60, but not 100 at 40.
  return now.size == recorded.size && now.modified >= recorded.modified;
}

}  // namespace starsail::engine
