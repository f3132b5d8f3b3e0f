// The file dialogs of the fake machine: each answers the next path a test queued (empty: the user
// cancelled), and every dialog shown is recorded.
#include "platform/file_dialogs.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {
namespace {

std::string answer(const char* kind, std::string_view title, std::string_view filterName, std::string_view pattern) {
  auto& m = fake::machine();
  std::lock_guard guard(m.lock);
  m.dialogsShown.push_back(std::string(kind) + " " + std::string(title) + " " + std::string(filterName) + "|" +
                           std::string(pattern));
  if (m.dialogAnswers.empty()) return {};
  std::string path = m.dialogAnswers.front();
  m.dialogAnswers.erase(m.dialogAnswers.begin());
  return path;
}

}  // namespace

std::string saveFileDialog(std::string_view title, std::string_view filterName, std::string_view pattern) {
  return answer("save", title, filterName, pattern);
}

std::string openFileDialog(std::string_view title, std::string_view filterName, std::string_view pattern) {
  return answer("open", title, filterName, pattern);
}

}  // namespace starsail
