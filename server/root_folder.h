#pragma once
// The folder the server publishes, and the one way a URL path becomes a file inside it.

#include <filesystem>
#include <optional>
#include <string_view>

namespace starsail::server {

class RootFolder {
 public:
  // Nothing when the folder does not exist or is not a folder.
  static std::optional<RootFolder> open(const std::filesystem::path& folder);

  // The regular file a decoded URL path ("/Daruze/starsail/bibei.txt") names, or nothing.
  // A folder stands for its index.html. Nothing outside the root is ever returned: segments
  // that start with "." (so "." and ".." too) are refused, and a symbolic link is followed only
  // when its target lies inside the root as well.
  std::optional<std::filesystem::path> fileFor(std::string_view urlPath) const;

  const std::filesystem::path& path() const { return canonical_; }

 private:
  explicit RootFolder(std::filesystem::path canonical) : canonical_(std::move(canonical)) {}
  bool contains(const std::filesystem::path& canonicalPath) const;

  std::filesystem::path canonical_;
};

}  // namespace starsail::server
