// An image group: pictures kept by number for icon list items.
#pragma once
#include <string>
#include <vector>

namespace starsail::kit {

class ImageGroup {
 public:
  // Adds picture bytes (PNG, GIF, JPEG); returns the picture's number, from 1.
  int add(std::string bytes);
  // The picture of a number; empty for a number that was never given out.
  const std::string& picture(int number) const;
  int count() const { return static_cast<int>(pictures_.size()); }

 private:
  std::vector<std::string> pictures_;
};

}  // namespace starsail::kit
