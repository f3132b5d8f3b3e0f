/*
 * Splits and builds backslash paths as plain text, without looking at the disk.
 */
#include "backup/backup_paths.h"

#include "backup/time_text.h"

namespace starsail {

std::string folderOfPath(std::string_view path) {
  const auto slash = path.rfind('\\');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string defaultBackupPath(std::string_view imageStoreRoot, const LocalTime& now) {
  std::string path(imageStoreRoot);
  // The empty test must come first, since back() on an empty string is undefined.
  if (path.empty() || path.back() != '\\') path += '\\';
  return path + "StarSail_Bak_" + 时间_到文本(now, 3, 3) + ".GHO";
}

}  // namespace starsail
