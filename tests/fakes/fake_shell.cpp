/*
 * Records each target opened and each folder-browser title under the machine's lock; the browser
 * answers with the folder the test chose, empty meaning cancelled.
 */
#include "platform/shell.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {

void shellOpen(std::string_view target) {
  auto& m = fake::machine();
  std::lock_guard guard(m.lock);
  m.shellOpened.emplace_back(target);
}

}  // namespace starsail

namespace starsail {

std::string chooseFolder(std::string_view title) {
  auto& m = fake::machine();
  std::lock_guard guard(m.lock);
  m.folderBrowserTitles.emplace_back(title);
  return m.chosenFolder;
}

}  // namespace starsail
