// Every list the kit holds may be filled by a worker thread while the user-interface side reads
// it: each read must see the items added so far, in order, never a torn list. The same file
// runs under ThreadSanitizer (unit_kit_tsan), which reports any list touched outside the lock.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/kit/control.h"
#include "platform/kit/image_group.h"
#include "platform/kit/model_lock.h"
#include "platform/kit/popup_menu.h"
#include "platform/kit/ui_thread.h"
#include "platform/kit/window.h"
#include "tests/fakes/headless_kit.h"

namespace starsail::kit {
namespace {

constexpr int itemsAdded = 300;

std::string itemText(int i) { return "item" + std::to_string(i); }

const ControlSpec listControls[] = {
    {"wizard", Kind::pageControl, "", 0, 0, 0, 100, 100, "一|二|三"},
    {"step1", Kind::radio, "", 0, 0, 0, 10, 10, ""},
    {"step2", Kind::radio, "", 0, 0, 0, 10, 10, "", false, true},
    {"step3", Kind::radio, "", 0, 0, 0, 10, 10, ""},
    {"combo", Kind::comboBox, "", 0, 0, 0, 10, 10, ""},
    {"report", Kind::reportList, "", 0, 0, 0, 50, 50, ""},
    {"icons", Kind::iconList, "", 0, 0, 0, 50, 50, ""},
};

struct ListCase {
  const char* name;
  std::function<void(int i)> add;                // worker side
  std::function<std::vector<std::string>()> read;  // user-interface side
};

// Items are added whole or, for rows and icon items, as an entry then its text: the newest
// entry may still be empty, every other one must be there in order.
void expectAddedSoFar(const std::vector<std::string>& seen, const char* list) {
  for (size_t i = 0; i < seen.size(); ++i) {
    if (i + 1 == seen.size() && seen[i].empty()) break;
    ASSERT_EQ(seen[i], itemText(int(i))) << list << " entry " << i << " of " << seen.size();
  }
}

class KitListsFromWorkers : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::resetKit();
    initialise();  // this thread is the user-interface thread
    window.control("report").addColumn(80, "name");
    window.control("icons").defineElement(3, 0, 0, 80, 20, 0, 0);
  }

  // Runs the worker's additions while this thread keeps reading, then checks the whole list.
  void fillWhileReading(const ListCase& list) {
    std::jthread worker([&] {
      for (int i = 0; i < itemsAdded; ++i) list.add(i);
    });
    size_t lastSize = 0;
    for (bool done = false; !done;) {
      done = lastSize == size_t(itemsAdded);
      std::vector<std::string> seen = list.read();
      ASSERT_GE(seen.size(), lastSize) << list.name << " lost items";
      expectAddedSoFar(seen, list.name);
      if (!seen.empty() && !seen.back().empty()) lastSize = seen.size();
      if (HasFatalFailure()) break;
    }
    worker.join();
    std::vector<std::string> all = list.read();
    ASSERT_EQ(all.size(), size_t(itemsAdded)) << list.name;
    expectAddedSoFar(all, list.name);
    EXPECT_EQ(all.back(), itemText(itemsAdded - 1)) << list.name;
  }

  WindowModel window{WindowSpec{"lists", "lists", 0, 0, 100, 100}, listControls};
  PopupMenu menu;
  ImageGroup group;
};

TEST_F(KitListsFromWorkers, EveryListReadsTheItemsAddedSoFarInOrder) {
  Control combo = window.control("combo"), report = window.control("report"), icons = window.control("icons");
  const ListCase lists[] = {
      {"pop-up menu items", [&](int i) { menu.addItem(itemText(i)); },
       [&] {
         std::vector<std::string> texts;
         for (const MenuItem& item : menu.items()) texts.push_back(item.text);
         return texts;
       }},
      {"combo items", [&](int i) { combo.addItem(itemText(i)); },
       [&] {
         std::vector<std::string> texts;
         const int count = combo.itemCount();
         for (int n = 1; n <= count; ++n) texts.push_back(combo.itemText(n));
         return texts;
       }},
      {"report rows", [&](int i) { report.setCell(report.appendRow(), 1, itemText(i)); },
       [&] {
         std::vector<std::string> texts;
         const int count = report.rowCount();
         for (int n = 1; n <= count; ++n) texts.push_back(report.cell(n, 1));
         return texts;
       }},
      {"icon items", [&](int i) { icons.setElementText(icons.appendIconItem(), 1, itemText(i)); },
       [&] {
         std::vector<std::string> texts;
         const int count = icons.iconItemCount();
         for (int n = 1; n <= count; ++n) texts.push_back(icons.elementText(n, 1));
         return texts;
       }},
      {"image group pictures", [&](int i) { group.add(itemText(i)); },
       [&] {
         std::vector<std::string> pictures;
         const int count = group.count();
         for (int n = 1; n <= count; ++n) pictures.push_back(group.picture(n));
         return pictures;
       }},
  };
  for (const ListCase& list : lists) fillWhileReading(list);
}

// The preparation thread builds the pop-up menus while the user may already open one: each
// menu the backend shows holds the items added so far, and a choice reaches the routine.
TEST_F(KitListsFromWorkers, MenuFilledByAWorkerPopsUpWithTheItemsAddedSoFar) {
  std::vector<int> chosen;
  menu.setUp([&](int item, int) { chosen.push_back(item); }, standardMenuNumbers);
  std::jthread worker([&] {
    for (int i = 0; i < itemsAdded; ++i) menu.addItem(itemText(i));
  });
  int shown = 0;
  while (shown < 50 || int(menu.items().size()) < itemsAdded) {
    menu.popUp(10, 20);
    ++shown;
  }
  worker.join();
  fake::kit().menuChoices.push_back(itemsAdded);
  menu.popUpAtCursor();
  ASSERT_EQ(int(fake::kit().menus.size()), shown + 1);
  for (const fake::ShownMenu& m : fake::kit().menus) expectAddedSoFar(m.items, "shown menu");
  EXPECT_EQ(int(fake::kit().menus.back().items.size()), itemsAdded);
  EXPECT_EQ(chosen, std::vector<int>{itemsAdded});
}

// A wizard's step markers are bound to its page control: whichever thread turns the page, the
// marker of the page shown is the one checked, seen together with the page at any moment.
TEST_F(KitListsFromWorkers, PageMarkersMatchThePageWhileThreadsTurnIt) {
  Control wizard = window.control("wizard");
  const Control steps[] = {window.control("step1"), window.control("step2"), window.control("step3")};
  auto markedPage = [&] {
    ModelGuard guard(modelLock());  // the page and its markers as one state
    int marked = 0, checkedCount = 0;
    for (int n = 1; n <= 3; ++n)
      if (steps[n - 1].checked()) marked = n, ++checkedCount;
    EXPECT_EQ(checkedCount, 1);
    return std::pair{wizard.value(), marked};
  };
  wizard.setPageMarkers({steps[0], steps[1], steps[2]});
  EXPECT_EQ(markedPage(), std::pair(1, 1));  // the layout had the second one checked

  std::vector<std::jthread> workers;
  for (int first : {2, 3})
    workers.emplace_back([&, first] {
      for (int i = 0; i < itemsAdded; ++i) wizard.setValue(i % 2 ? 1 : first);
    });
  for (int i = 0; i < itemsAdded; ++i) {
    const auto [page, marked] = markedPage();
    ASSERT_EQ(marked, page);
  }
  for (auto& worker : workers) worker.join();
  const auto [page, marked] = markedPage();
  EXPECT_EQ(marked, page);
}

}  // namespace
}  // namespace starsail::kit
