// The size and modification time of a partial download's data file, as its journal records
// them at each checkpoint. A journal is trusted only while the file still fits its stamp:
// a file cut short, or put back from elsewhere, would otherwise be taken for downloaded bytes.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>

namespace starsail::engine {

struct PartStamp {
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // the file system's clock, in its own ticks
  bool operator==(const PartStamp&) const = default;
};

// The stamp of `file` now; empty when it cannot be read.
std::optional<PartStamp> stampOf(const std::filesystem::path& file);

// Whether a file stamped `now` still holds what a journal stamped `recorded` describes: the same
// length, and not modified before the journal was written. Writes the download made after its
// last checkpoint (before a crash) only move the time forward.
bool stillFits(const PartStamp& recorded, const PartStamp& now);

}  // namespace starsail::engine
