#pragma once
// The keys file: which image each catalogue key stands for.
//
// Format (UTF-8): one entry a line, the key, a tab, and the image's path below the served root
// ("win7-x64<TAB>images/Win7_x64.GHO"). The key is taken exactly as written (it is everything
// before the line's last tab, blanks included). Empty lines and lines starting with "#" are
// skipped; line ends may be LF or CR LF.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace starsail::server {

class KeyTable {
 public:
  struct Loaded;
  static Loaded parse(std::string_view text);
  static Loaded load(const std::filesystem::path& file);

  // The image path for a key as it arrived in a request: UTF-8, or code page 936 bytes (the
  // encoding of the catalogue the key was read from) when they are not valid UTF-8.
  std::optional<std::string> imageFor(std::string_view key) const;

  const std::map<std::string, std::string, std::less<>>& entries() const { return imageByKey_; }

 private:
  std::map<std::string, std::string, std::less<>> imageByKey_;
};

struct KeyTable::Loaded {
  KeyTable table;
  std::string error;  // empty on success; otherwise names the line at fault
};

}  // namespace starsail::server
