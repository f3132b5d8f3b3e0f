/*
 * Tests and edits drive-letter paths as plain text; only ensureFolder changes the disk.
 */
#include "handoff/paths.h"

#include <cctype>

#include "platform/files.h"

namespace starsail {

std::string windowsFolder() {
  std::string folder = windowsDirectory();
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  return folder;
}

std::string pathAfterDrive(std::string_view path) {
  const auto colon = path.rfind(':');
  return std::string(colon == std::string_view::npos ? path : path.substr(colon + 1));
}

void ensureFolder(std::string& path) {
  if (path.empty() || path.back() != '\\') path += '\\';
  createFolderPath(path);
}

bool isDriveText(std::string_view drive) {
  // The cast matters: isalpha is undefined for a negative char, such as a byte of a Chinese name.
  return drive.size() == 2 && drive[1] == ':' && std::isalpha(static_cast<unsigned char>(drive[0]));
}

bool isOnDrive(std::string_view path, std::string_view drive) {
  auto upper = [](char c) { return char(std::toupper(static_cast<unsigned char>(c))); };
  // Only the first character of drive is compared, so "d:" matches "D:\Bak".
  return path.size() >= 2 && path[1] == ':' && !drive.empty() && upper(path[0]) == upper(drive[0]);
}

}  // namespace starsail
