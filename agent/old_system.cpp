/*
 * Renames the old system's folders into a keeping folder on the same volume, and renames them back
 * when the reinstall fails. A free folder name is chosen first; the caller then passes that same
 * name to the move, to the restore and to the image lookup, since nothing here remembers it.
 * Progress is read from the disk, from which folders stand where, so a call repeated after an
 * interruption carries on with what is left.
 */
#include "agent/old_system.h"

#include <cstdio>

#include "agent/agent_volumes.h"
#include "platform/files.h"
#include "platform/log.h"

namespace starsail {
namespace {

// The line is logged after the attempt, so it records the outcome, and the result goes back for
// the caller to act on.
bool moved(const std::string& from, const std::string& to) {
  const bool ok = moveFolder(from, to);
  logLine((ok ? "moved " : "could not move ") + from + " to " + to);
  return ok;
}

// Folds A to Z alone, independent of locale; other bytes, such as those of UTF-8 Chinese names,
// pass unchanged.
char lowered(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// True when `path` is `folder` or lies under it (letter case ignored, as on the volume).
bool under(std::string_view path, std::string_view folder) {
  // The character after the folder's length must be a backslash: "\Users2\a.wim" has '2' at index
  // 6, so it is not under "\Users". The size test comes first and keeps that index in range.
  if (path.size() <= folder.size() || path[folder.size()] != '\\') return false;
  for (std::size_t i = 0; i < folder.size(); ++i)
    if (lowered(path[i]) != lowered(folder[i])) return false;
  return true;
}

}  // namespace

// The result starts with a backslash and carries no drive, so callers append it to a volume's
// root.
std::optional<std::string> freeOldSystemFolder(char target) {
  const std::string root = driveOf(target);
  if (!pathExists(root + "\\Windows.old")) return std::string("\\Windows.old");
  // Numbers run from 000 to 999, padded to three digits: n = 7 gives "\Windows.old.007".
  for (int n = 0; n < 1000; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "\\Windows.old.%03d", n);
    if (!pathExists(root + name)) return std::string(name);
  }
  return std::nullopt;
}

// Stops at the first failure and leaves the folders already moved where they are; putOldSystemBack
// with the same folder name can return them.
std::string keepOldSystem(char target, std::string_view oldFolder) {
  const std::string root = driveOf(target), keep = root + std::string(oldFolder);
  if (!folderExists(keep) && !createFolderPath(keep + "\\")) return "无法创建文件夹 " + keep;
  for (const std::string_view folder : oldSystemFolders) {
    const std::string from = root + std::string(folder), to = keep + std::string(folder);
    if (!pathExists(from)) continue;  // none on this system, or moved by a run cut short
    // The source is known to exist here, so a destination as well means two versions of one
    // folder. Refusing keeps them from being merged or overwritten.
    if (pathExists(to)) return to + " 已存在，无法保留 " + from;
    if (!moved(from, to)) return "无法移动 " + from;
  }
  return {};
}

// Unlike keepOldSystem it goes on after a failure, so one stuck folder does not hold back the
// others. When several fail, the message returned is that of the last one.
std::string putOldSystemBack(char target, std::string_view oldFolder, std::string_view discardFolder) {
  const std::string root = driveOf(target), keep = root + std::string(oldFolder),
                    discard = root + std::string(discardFolder);
  std::string failure;
  for (const std::string_view folder : oldSystemFolders) {
    const std::string kept = keep + std::string(folder), place = root + std::string(folder);
    if (!pathExists(kept)) continue;  // never moved, or back already
    if (pathExists(place)) {
      const std::string aside = discard + std::string(folder);
      // The order matters: the discard folder must exist, and a leftover from an earlier try must
      // be gone, before the new system's folder can be renamed to that name. The || chain stops at
      // the first step that fails.
      if ((!folderExists(discard) && !createFolderPath(discard + "\\")) || !removeFolderTree(aside) ||
          !moved(place, aside)) {
        failure = "无法移走新系统的 " + place;
        // The kept copy stays in the old-system folder, where a later call finds it again.
        continue;
      }
    }
    if (!moved(kept, place)) failure = "无法将 " + kept + " 移回";
  }
  // On failure both the keeping and the discard folder are left in place, since they may still
  // hold data.
  if (!failure.empty()) return failure;
  removeEmptyFolder(keep);
  // A discard folder that can't be removed is only logged; the old system is back by now, so the
  // result is still success.
  if (folderExists(discard)) logLine(removeFolderTree(discard) ? "removed " + discard : "could not remove " + discard);
  return {};
}

// Looks at the disk instead of assuming the move happened. On D with "\Windows.old", the image
// "\Users\a\w.esd" becomes "D:\Windows.old\Users\a\w.esd" once "\Windows.old\Users" exists, and
// stays "D:\Users\a\w.esd" before that. An empty oldFolder means nothing was moved.
std::string imageAfterMove(char volume, std::string_view image, std::string_view oldFolder) {
  const std::string root = driveOf(volume);
  if (!oldFolder.empty())
    for (const std::string_view folder : oldSystemFolders)
      if (under(image, folder) && pathExists(root + std::string(oldFolder) + std::string(folder)))
        return root + std::string(oldFolder) + std::string(image);
  return root + std::string(image);
}

}  // namespace starsail
