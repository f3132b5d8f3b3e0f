// The file dialogs of the fake machine: each answers the next path a test queued (empty: the user
// cancelled), and every dialog shown is recorded. The save dialog asks before it names a file
// that exists, as the system's overwrite prompt does; refused, it takes the next path.
#include <filesystem>

#include "platform/file_dialogs.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {
namespace {

std::string answer(const char* kind, std::string_view title, std::string_view filterName, std::string_view pattern) {
  auto& m = fake::machine();
  std::lock_guard guard(m.lock);
  m.dialogsShown.push_back(std::string(kind) + " " + std::string(title) + " " + std::string(filterName) + "|" +
                           std::string(pattern));
  const bool save = std::string_view(kind) == "save";
  while (!m.dialogAnswers.empty()) {
    std::string path = m.dialogAnswers.front();
    m.dialogAnswers.erase(m.dialogAnswers.begin());
    if (!save || path.empty() || !std::filesystem::exists(fake::hostPath(path))) return path;
    m.overwritePrompts.push_back(path);
    const bool replace = !m.overwriteAnswers.empty() && m.overwriteAnswers.front();
    if (!m.overwriteAnswers.empty()) m.overwriteAnswers.erase(m.overwriteAnswers.begin());
    if (replace) return path;
  }
  return {};
}

}  // namespace

std::string saveFileDialog(std::string_view title, std::string_view filterName, std::string_view pattern) {
  return answer("save", title, filterName, pattern);
}

std::string openFileDialog(std::string_view title, std::string_view filterName, std::string_view pattern) {
  return answer("open", title, filterName, pattern);
}

}  // namespace starsail
