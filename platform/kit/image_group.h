// An image group: pictures kept by number for icon list items. Part of the kit's model: any
// thread may add or read pictures, under the model's lock.
#pragma once
#include <string>
#include <vector>

namespace starsail::kit {

class ImageGroup {
 public:
  // Adds picture bytes (PNG, GIF, JPEG); returns the picture's number, from 1.
  int add(std::string bytes);
  // A copy of the picture of a number; empty for a number that was never given out.
  std::string picture(int number) const;
  int count() const;

 private:
  std::vector<std::string> pictures_;
};

}  // namespace starsail::kit
