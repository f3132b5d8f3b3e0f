#pragma once
// The digests of the published images, each computed once per version of the file (its size and
// modification time) and kept while that version stays. Computing one reads the whole image, so
// requests for the same image wait for the one computation under way.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "open_file.h"

namespace starsail::server {

class DigestCache {
 public:
  // The SHA-256 of file, opened from path, as lowercase hex; nothing when it cannot be read.
  std::optional<std::string> sha256Of(const std::filesystem::path& path, const OpenFile& file) const;

 private:
  struct Entry {
    std::mutex computing;
    std::uint64_t size = 0;
    timespec modified{};
    std::string digest;  // empty until computed
  };

  mutable std::mutex mutex_;
  mutable std::map<std::filesystem::path, std::shared_ptr<Entry>> entries_;
};

}  // namespace starsail::server
