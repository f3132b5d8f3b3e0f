/*
 * Numbers pictures by their place in a list that methods here only append to, so later additions
 * leave a number's picture unchanged.
 */
#include "platform/kit/image_group.h"

#include "platform/kit/model_lock.h"

namespace starsail::kit {

int ImageGroup::add(std::string bytes) {
  ModelGuard guard(modelLock());
  pictures_.push_back(std::move(bytes));
  return int(pictures_.size());
}

std::string ImageGroup::picture(int number) const {
  // The copy is made under the lock, because an addition may move the stored strings.
  ModelGuard guard(modelLock());
  if (number < 1 || number > int(pictures_.size())) return {};
  return pictures_[size_t(number - 1)];
}

int ImageGroup::count() const {
  ModelGuard guard(modelLock());
  return int(pictures_.size());
}

}  // namespace starsail::kit
