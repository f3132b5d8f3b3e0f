/*
 * Walks a folder tree recursively, handing matches to a callback as they turn up, and formats a
 * found path for the list.
 */
#include "backup/image_search.h"

#include <algorithm>

#include "platform/files.h"

namespace starsail {

void searchFiles(std::string folder, const std::function<void(const std::string&)>& found, std::string_view pattern,
                 bool usePattern, int depth, bool limitDepth, const std::function<bool()>& keepGoing) {
  if (!keepGoing()) return;
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  const std::string_view wanted = usePattern ? pattern : std::string_view("*.*");
  for (const FolderEntry& entry : listFolder(folder, wanted))
    if (!entry.folder) found(folder + entry.name);
  // Listed again with "*.*", because a pattern such as "*.gho" would hide the subfolders still to
  // be entered.
  for (const FolderEntry& entry : listFolder(folder, "*.*")) {
    if (!entry.folder) continue;
    const std::string sub = folder + entry.name;
    // "D:\A\B" holds two backslashes, so three parts, which passes 3 < 4 at depth 3.
    const auto parts = std::count(sub.begin(), sub.end(), '\\') + 1;
    if (!limitDepth || parts < depth + 1) searchFiles(sub, found, wanted, true, depth, limitDepth, keepGoing);
  }
}

std::uint64_t imageFileSize(std::string_view path) { return fileSize(path).value_or(0); }

ImageRow imageRowOf(const std::string& path) {
  // Division truncates: 3,521,999,999 bytes give "3521MB", and an unreadable file "0MB".
  return {fileTitleOf(path), path, std::to_string(imageFileSize(path) / 1000000) + "MB"};
}

}  // namespace starsail
