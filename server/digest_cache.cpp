/*
 * Looks up or computes a digest under two locks: a shared one held just long enough to find the
 * file's entry, and one per entry held while the image is read, so other images are not held up.
 */
#include "digest_cache.h"

#include "sha256.h"

namespace starsail::server {

std::optional<std::string> DigestCache::sha256Of(const std::filesystem::path& path, const OpenFile& file) const {
  std::shared_ptr<Entry> entry;
  {
    const std::lock_guard lock(mutex_);
    auto& slot = entries_[path];
    if (!slot) slot = std::make_shared<Entry>();
    entry = slot;
  }
  const std::lock_guard computing(entry->computing);
  const bool sameVersion = entry->size == file.size() && entry->modified.tv_sec == file.modified().tv_sec &&
                           entry->modified.tv_nsec == file.modified().tv_nsec;
  if (entry->digest.empty() || !sameVersion) {
    // A failed read leaves the entry untouched, so the next request tries again.
    auto digest = sha256Hex(file);
    if (!digest) return std::nullopt;
    entry->digest = std::move(*digest);
    entry->size = file.size();
    entry->modified = file.modified();
  }
  return entry->digest;
}

}  // namespace starsail::server
