// Files on the fake machine: the folders under its root, with the write faults a test sets.
#include <algorithm>
#include <cctype>
#include <fstream>

#include "platform/files.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {
namespace {

// tolower is undefined for negative values, which bytes outside ASCII can have as plain char, so
// the lambda takes unsigned char.
std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

// Faults are looked up by the path in lower case, so a test must store its keys that way. The
// answer is a copy, usable after the lock is released.
std::optional<fake::WriteFault> faultOf(std::string_view path) {
  std::lock_guard guard(fake::machine().lock);
  auto& faults = fake::machine().writeFaults;
  auto it = faults.find(lower(path));
  if (it == faults.end()) return std::nullopt;
  return it->second;
}

// A folder of the fake machine that exists on every real one; made when first asked for.
std::string existingFolder(const char* windowsPath) {
  std::filesystem::create_directories(fake::hostPath(windowsPath));
  return windowsPath;
}

// CREATE_ALWAYS with plain attributes over a read-only, hidden or system file: access denied.
bool replaceBlocked(std::string_view path) {
  // Attributes are kept apart from the host's files, so an entry may outlast its file; the
  // existence check keeps such a leftover from blocking a new file.
  std::lock_guard guard(fake::machine().lock);
  const auto& attributes = fake::machine().fileAttributes;
  const auto it = attributes.find(fake::pathKey(path));
  return it != attributes.end() && it->second != 0 && std::filesystem::exists(fake::hostPath(path));
}

// The target ends up with the source's flags, or 0 if there were none, whatever it had before. The
// flags are read before the erase, which makes the iterator invalid.
void moveAttributes(std::string_view from, std::string_view to) {
  std::lock_guard guard(fake::machine().lock);
  auto& attributes = fake::machine().fileAttributes;
  const auto it = attributes.find(fake::pathKey(from));
  const unsigned flags = it == attributes.end() ? 0 : it->second;
  if (it != attributes.end()) attributes.erase(it);
  attributes[fake::pathKey(to)] = flags;
}

}  // namespace

bool pathExists(std::string_view path) { return std::filesystem::exists(fake::hostPath(path)); }

bool folderExists(std::string_view path) { return std::filesystem::is_directory(fake::hostPath(path)); }

// Makes the folders up to the last backslash: "C:\a\b.txt" makes C:\a, and "C:\a\b\" makes b too.
// A path without a backslash needs none.
bool createFolderPath(std::string_view path) {
  const auto end = path.find_last_of('\\');
  if (end == std::string_view::npos) return true;
  std::error_code ec;
  std::filesystem::create_directories(fake::hostPath(path.substr(0, end)), ec);
  // Asks the disk instead of the error code, so a folder that was already there counts as success
  // and a file in its place does not.
  return std::filesystem::is_directory(fake::hostPath(path.substr(0, end)));
}

// No entry means no flags, so forgetting the path is enough for replaceBlocked to let the next
// write through.
bool clearReplaceBlockingAttributes(std::string_view path) {
  std::lock_guard guard(fake::machine().lock);
  fake::machine().fileAttributes.erase(fake::pathKey(path));
  return true;
}

bool writeWholeFile(std::string_view path, std::string_view bytes) {
  const auto fault = faultOf(path);
  // Refusal has to come before the stream is opened, since opening with trunc would already empty
  // the old file.
  if (fault == fake::WriteFault::refused || replaceBlocked(path)) return false;
  std::ofstream out(fake::hostPath(path), std::ios::binary | std::ios::trunc);
  if (!out) return false;
  // The truncated fault writes half and still reports success: of 101 bytes 50 arrive. A caller
  // notices only by checking the file.
  out.write(bytes.data(), std::streamsize(fault == fake::WriteFault::truncated ? bytes.size() / 2 : bytes.size()));
  return bool(out);
}

// Here either kind of fault refuses the write. A missing file is created, but not its folder.
bool appendToFile(std::string_view path, std::string_view bytes) {
  if (faultOf(path)) return false;
  std::ofstream out(fake::hostPath(path), std::ios::binary | std::ios::app);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(out);
}

// An existing target is replaced. Write faults are not looked at here, and the attributes move
// only once the rename has worked.
bool moveFileReplacing(std::string_view from, std::string_view to) {
  std::error_code ec;
  std::filesystem::rename(fake::hostPath(from), fake::hostPath(to), ec);
  if (!ec) moveAttributes(from, to);
  return !ec;
}

// The copy takes the source's attributes, as CopyFile gives them.
bool copyFileReplacing(std::string_view from, std::string_view to) {
  if (faultOf(to)) return false;
  std::error_code ec;
  if (!std::filesystem::copy_file(fake::hostPath(from), fake::hostPath(to),
                                  std::filesystem::copy_options::overwrite_existing, ec))
    return false;
  std::lock_guard guard(fake::machine().lock);
  auto& attributes = fake::machine().fileAttributes;
  const auto it = attributes.find(fake::pathKey(from));
  // A source with no entry gives the target 0, which clears flags the replaced file had.
  attributes[fake::pathKey(to)] = it == attributes.end() ? 0 : it->second;
  return true;
}

// DeleteFile refuses a read-only file.
bool removeFile(std::string_view path) {
  {
    std::lock_guard guard(fake::machine().lock);
    const auto& attributes = fake::machine().fileAttributes;
    const auto it = attributes.find(fake::pathKey(path));
    // Only the read-only flag stops a removal; hidden and system files go.
    if (it != attributes.end() && (it->second & fake::FileAttribute::readOnly)) return false;
  }
  std::error_code ec;
  std::filesystem::remove(fake::hostPath(path), ec);
  clearReplaceBlockingAttributes(path);
  // Success means the path is gone, so removing a file that never existed succeeds too.
  return !std::filesystem::exists(fake::hostPath(path));
}

// A folder with anything in it is left alone and gives false; a path that does not exist gives
// true.
bool removeEmptyFolder(std::string_view path) {
  const auto host = fake::hostPath(path);
  std::error_code ec;
  if (std::filesystem::is_directory(host) && std::filesystem::is_empty(host)) std::filesystem::remove(host, ec);
  return !std::filesystem::exists(host);
}

// Needs both a short name set by the test and a file or folder at the path.
std::optional<std::string> shortPathName(std::string_view path) {
  auto& m = fake::machine();
  std::lock_guard guard(m.lock);
  const auto known = m.shortNames.find(fake::pathKey(path));
  if (known == m.shortNames.end() || !std::filesystem::exists(fake::hostPath(path))) return std::nullopt;
  return known->second;
}

std::optional<std::uint64_t> fileSize(std::string_view path) {
  const auto host = fake::hostPath(path);
  if (!std::filesystem::is_regular_file(host)) return std::nullopt;
  return std::filesystem::file_size(host);
}

namespace {

// FindFirstFile's matching for the patterns the program uses: "*.*" (everything) and "*.ext".
bool matches(const std::string& name, std::string_view pattern) {
  // For "*.gho" the tail is ".gho", which fits the end of "Image.GHO" because both sides are
  // lowered. A name shorter than the tail is turned down before the subtraction of sizes could
  // wrap around. A pattern without a leading star must equal the whole name.
  if (pattern == "*.*" || pattern == "*") return true;
  if (pattern.substr(0, 1) != "*") return lower(name) == lower(pattern);
  const std::string tail = lower(pattern.substr(1));
  const std::string lowered = lower(name);
  return lowered.size() >= tail.size() && lowered.compare(lowered.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::vector<FolderEntry> listFolder(std::string_view folder, std::string_view pattern) {
  std::vector<FolderEntry> entries;
  std::error_code ec;
  // A folder that cannot be opened sets the error code and gives an empty range, so the list is
  // empty and nothing is thrown.
  for (auto& entry : std::filesystem::directory_iterator(fake::hostPath(folder), ec)) {
    const std::string name = entry.path().filename().string();
    if (matches(name, pattern)) entries.push_back({name, entry.is_directory()});
  }
  // A real volume lists in no promised order either; the fake sorts so tests can compare.
  std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return entries;
}

// Comes without a closing backslash, unlike the system and temp folders below.
std::string windowsDirectory() { return existingFolder("C:\\WINDOWS"); }

std::string nativeSystemFolder() {
  // The Sysnative path is only named, not made, so a test that needs the folder creates it.
  return fake::machine().wow64 ? "C:\\WINDOWS\\Sysnative\\" : existingFolder("C:\\WINDOWS\\system32") + "\\";
}

std::string tempFolder() { return existingFolder("C:\\TEMP") + "\\"; }

// "C:\a\b.gho" gives "b.gho", "C:b.gho" gives the same, and a path ending in a backslash gives an
// empty title.
std::string fileTitleOf(std::string_view path) {
  const auto slash = path.find_last_of("\\/:");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace starsail

namespace starsail {

// A rename on the fake volume: refused when the new name exists, the two are different drives,
// or a write fault is set for the new name.
bool moveFolder(std::string_view from, std::string_view to) {
  const auto source = fake::hostPath(from), target = fake::hostPath(to);
  const auto drive = [](std::string_view path) { return path.size() > 1 && path[1] == ':' ? std::toupper(path[0]) : 0; };
  // Drive letters compare without case, and two paths without a letter count as one drive.
  // symlink_status looks at the link itself, so even a link pointing nowhere blocks the new name.
  if (drive(from) != drive(to) || std::filesystem::exists(std::filesystem::symlink_status(target)) || faultOf(to))
    return false;
  std::error_code ec;
  std::filesystem::rename(source, target, ec);
  return !ec;
}

// remove_all removes a symbolic link itself and never what it points at, as the real one does.
bool removeFolderTree(std::string_view path) {
  std::error_code ec;
  std::filesystem::remove_all(fake::hostPath(path), ec);
  // A tree that was never there counts as removed.
  return !std::filesystem::exists(std::filesystem::symlink_status(fake::hostPath(path)));
}

}  // namespace starsail
