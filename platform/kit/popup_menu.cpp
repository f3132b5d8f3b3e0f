/*
 * Holds a menu's items, set-up numbers and event routine, and hands the showing of it to the
 * backend on the user-interface thread. Model data is changed and copied under the model lock,
 * while popUp and popUpAtCursor hold no lock as they wait for that thread.
 */
#include "platform/kit/popup_menu.h"

#include "platform/kit/backend.h"
#include "platform/kit/model_lock.h"

namespace starsail::kit {

void PopupMenu::setUp(Routine routine, std::array<unsigned, 9> numbers) {
  ModelGuard guard(modelLock());
  routine_ = std::move(routine);
  numbers_ = numbers;
}

void PopupMenu::addItem(std::string text, bool separator) {
  ModelGuard guard(modelLock());
  items_.push_back({std::move(text), separator});
}

void PopupMenu::popUp(int x, int y, int /*align*/, int /*flags*/) {
  backend::runOnUiThread([&] { backend::popUpMenu(*this, x, y, false); });
}

void PopupMenu::popUpAtCursor() {
  backend::runOnUiThread([&] { backend::popUpMenu(*this, 0, 0, true); });
}

void PopupMenu::destroy() {
  ModelGuard guard(modelLock());
  items_.clear();
  routine_ = nullptr;
}

std::vector<MenuItem> PopupMenu::items() const {
  ModelGuard guard(modelLock());
  return items_;
}

std::array<unsigned, 9> PopupMenu::numbers() const {
  ModelGuard guard(modelLock());
  return numbers_;
}

void PopupMenu::chosen(int item) const {
  Routine routine;
  {
    ModelGuard guard(modelLock());
    // Item numbers start at 1, so item 3 is items_[2]. Zero, a number past the end (as after
    // destroy) or a separator calls nothing.
    if (item < 1 || item > int(items_.size()) || items_[size_t(item - 1)].separator) return;
    routine = routine_;
  }
  // Outside the lock: the routine may change the model or wait for another thread.
  if (routine) routine(item, 14);
}

}  // namespace starsail::kit
