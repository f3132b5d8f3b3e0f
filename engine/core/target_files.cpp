/*
 * Checks a requested file name against the Windows rules on every platform, derives the paths of a
 * download from it, and finds an unused name when the wanted one is taken.
 */
#include "engine/core/target_files.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "engine/core/utf16.h"

namespace starsail::engine {
namespace {

// Windows device names, which stay devices whatever extension follows them.
bool isDeviceName(std::string_view name) {
  // Cut at the first dot, not the last: "nul.tar.gz" gives "NUL" and is refused.
  std::string stem(name.substr(0, name.find('.')));
  std::transform(stem.begin(), stem.end(), stem.begin(), [](unsigned char c) { return std::toupper(c); });
  static constexpr std::array<std::string_view, 4> kFixed{"CON", "PRN", "AUX", "NUL"};
  if (std::find(kFixed.begin(), kFixed.end(), stem) != kFixed.end()) return true;
  // COM1 to COM9 and LPT1 to LPT9 match; "COM10" has five characters and passes.
  return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '1' && stem[3] <= '9';
}

}  // namespace

bool isPlainFileName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
  if (name.back() == '.' || name.back() == ' ') return false;  // Windows would drop them
  const bool badCharacter = std::any_of(name.begin(), name.end(), [](char ch) {
    // The cast keeps bytes of 0x80 and up, which occur in non-ASCII UTF-8, from counting as
    // negative and so as control characters.
    return static_cast<unsigned char>(ch) < 0x20 || std::string_view("<>:\"/\\|?*").find(ch) != std::string_view::npos;
  });
  return !badCharacter && !isDeviceName(name);
}

std::optional<TargetFiles> targetFilesFor(const TaskRequest& request) {
  if (request.savePath.empty() || !isPlainFileName(request.fileName)) return std::nullopt;
  TargetFiles files;
  files.folder = pathFromUtf8(request.savePath);
  files.finalFile = files.folder / pathFromUtf8(request.fileName);
  // The suffix follows the whole name: "a.zip" gives "a.zip.part", so "a.zip" and "a.rar" do not
  // share a part file.
  files.partFile = files.folder / pathFromUtf8(request.fileName + ".part");
  files.journalFile = files.folder / pathFromUtf8(request.fileName + ".part.journal");
  return files;
}

std::filesystem::path freeNameFor(const std::filesystem::path& wanted) {
  std::error_code error;
  if (!std::filesystem::exists(wanted, error)) return wanted;
  const std::filesystem::path folder = wanted.parent_path();
  const std::string stem = utf8FromPath(wanted.stem());
  const std::string extension = utf8FromPath(wanted.extension());
  // Only the last extension stays behind the number: "a.tar.gz" becomes "a.tar (1).gz", then
  // "a.tar (2).gz".
  for (int n = 1;; ++n) {
    std::filesystem::path candidate = folder / pathFromUtf8(stem + " (" + std::to_string(n) + ")" + extension);
    if (!std::filesystem::exists(candidate, error)) return candidate;
  }
}

}  // namespace starsail::engine
