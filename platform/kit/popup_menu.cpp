#include "platform/kit/popup_menu.h"

#include "platform/kit/backend.h"

namespace starsail::kit {

void PopupMenu::setUp(Routine routine, std::array<unsigned, 9> numbers) {
  routine_ = std::move(routine);
  numbers_ = numbers;
}

void PopupMenu::addItem(std::string text, bool separator) { items_.push_back({std::move(text), separator}); }

void PopupMenu::popUp(int x, int y, int /*align*/, int /*flags*/) {
  backend::runOnUiThread([&] { backend::popUpMenu(*this, x, y, false); });
}

void PopupMenu::popUpAtCursor() {
  backend::runOnUiThread([&] { backend::popUpMenu(*this, 0, 0, true); });
}

void PopupMenu::destroy() {
  items_.clear();
  routine_ = nullptr;
}

void PopupMenu::chosen(int item) const {
  if (routine_ && item >= 1 && item <= int(items_.size()) && !items_[size_t(item - 1)].separator)
    routine_(item, 14);
}

}  // namespace starsail::kit
