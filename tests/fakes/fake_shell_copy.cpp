// The shell's progress copy on the fake machine: recorded, and ending as the test says.
#include "platform/shell_copy.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {

bool shellCopyWithProgress(std::string_view from, std::string_view to) {
  auto& m = fake::machine();
  fake::ShellCopyOutcome outcome;
  {
    std::lock_guard guard(m.lock);
    m.shellCopies.emplace_back(std::string(from), std::string(to));
    outcome = m.shellCopyOutcome;
  }
  if (outcome == fake::ShellCopyOutcome::fails) return false;
  std::error_code ec;
  std::filesystem::copy_file(fake::hostPath(from), fake::hostPath(to), std::filesystem::copy_options::overwrite_existing,
                             ec);
  // A cancelled copy may leave part of the file behind, as the shell's does.
  return !ec && outcome == fake::ShellCopyOutcome::copies;
}

}  // namespace starsail
