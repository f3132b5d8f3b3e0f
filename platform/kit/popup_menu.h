// Pop-up menus. The event routine receives the item number (from 1, separators counted) and
// the event kind; 14 means the item was chosen. Any thread may add or read items: the menu
// lives in the kit's model and is changed only under its lock.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace starsail::kit {

struct MenuItem {
  std::string text;
  bool separator = false;
};

class PopupMenu {
 public:
  using Routine = std::function<void(int item, int eventKind)>;

  // The set-up numbers are the menu's colours and metrics, in this order: text colour,
  // highlight colour, item height, border, icon width, icon height, padding, font size, flags.
  void setUp(Routine routine, std::array<unsigned, 9> numbers);
  void addItem(std::string text, bool separator = false);
  // Pops up at a screen point (the further two numbers are the kit's alignment and flags).
  void popUp(int x, int y, int align = 130, int flags = 0);
  void popUpAtCursor();
  void destroy();

  // Copies taken under the lock: a worker may be adding items while the menu is shown.
  std::vector<MenuItem> items() const;
  std::array<unsigned, 9> numbers() const;
  // Backend side: the user chose an item.
  void chosen(int item) const;

 private:
  Routine routine_;
  std::array<unsigned, 9> numbers_{};
  std::vector<MenuItem> items_;
};

// The set-up numbers the program passes to every menu.
inline constexpr std::array<unsigned, 9> standardMenuNumbers{
    0xFF000000u, 0xFF606060u, 25, 3, 17, 17, 3, 8, 0};

}  // namespace starsail::kit
