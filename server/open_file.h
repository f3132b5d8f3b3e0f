#pragma once
// A regular file opened for reading at any offset, closed when the object goes.

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <span>

#include "descriptor.h"

namespace starsail::server {

class OpenFile {
 public:
  // Nothing when the path cannot be opened or is not a regular file (a folder, a device, a
  // pipe: opening never blocks on one).
  static std::optional<OpenFile> open(const std::filesystem::path& path);

  std::uint64_t size() const { return static_cast<std::uint64_t>(status_.st_size); }
  const timespec& modified() const { return status_.st_mtim; }

  // Reads up to buffer.size() bytes at offset; the count read, 0 at the end, -1 on an error.
  std::ptrdiff_t readAt(std::uint64_t offset, std::span<char> buffer) const;

 private:
  OpenFile(Descriptor descriptor, const struct stat& status)
      : descriptor_(std::move(descriptor)), status_(status) {}

  Descriptor descriptor_;
  struct stat status_;
};

}  // namespace starsail::server
