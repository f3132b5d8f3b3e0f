#include "platform/kit/image_group.h"

namespace starsail::kit {

int ImageGroup::add(std::string bytes) {
  pictures_.push_back(std::move(bytes));
  return count();
}

const std::string& ImageGroup::picture(int number) const {
  static const std::string none;
  if (number < 1 || number > count()) return none;
  return pictures_[static_cast<size_t>(number - 1)];
}

}  // namespace starsail::kit
