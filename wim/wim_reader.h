// Reads what a WIM or ESD file says about itself: the header, the XML description with its
// images, the integrity table. Reads those parts only (a few hundred kilobytes at most, however
// large the file); every bad input is a refusal with its reason, never a crash or a hang.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "wim/wim_description.h"
#include "wim/wim_refusal.h"

namespace starsail::wim {

// Random access to the file's bytes: `read` puts exactly `count` bytes from `offset` into `out`
// and returns true, or returns false.
struct ByteSource {
  std::uint64_t size = 0;
  std::function<bool(std::uint64_t offset, std::size_t count, std::string& out)> read;
};

// A source over bytes in memory (tests, the fuzz target).
ByteSource memorySource(std::string_view bytes);

// Descriptions larger than this are refused (real ones are tens of kilobytes).
inline constexpr std::uint64_t maxDescriptionBytes = 16u << 20;
// Integrity tables larger than this are refused (a 100 GiB file in 10 MiB chunks needs 200 KB).
inline constexpr std::uint64_t maxIntegrityBytes = 16u << 20;

struct WimReading {
  std::optional<WimDescription> description;
  WimRefusal refusal;  // fault none when the description was read
  bool ok() const { return description.has_value(); }
};

WimReading readWimDescription(const ByteSource& source);

// The images of a description's XML text (UTF-8), checked against the header's image count.
std::optional<std::vector<WimImage>> imagesFromXml(std::string_view utf8, std::uint32_t imageCount, WimRefusal& why);

}  // namespace starsail::wim
