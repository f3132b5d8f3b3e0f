// Unpacking an archive into a folder, all or nothing: the archive is read and checked whole
// before the first byte is written, and a write that fails takes back what was written.
#include <minizip/unzip.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/shared/zip_memory_stream.h"
#include "platform/zip.h"

namespace starsail {

namespace {

struct Entry {
  std::string path;  // relative, backslashes, no "." or ".." parts
  bool folder = false;
  std::string bytes;
};

// The entry name as a relative path below the target folder, or nothing for a name that
// would leave it: absolute, with a drive, or with a ".." part.
std::optional<std::string> relativeEntryPath(std::string name, bool& folder) {
  for (char& c : name)
    if (c == '/') c = '\\';
  folder = !name.empty() && name.back() == '\\';
  if (name.empty() || name.front() == '\\' || name.find(':') != std::string::npos) return std::nullopt;
  std::string out;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('\\', start);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(start, end - start);
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") out += (out.empty() ? "" : "\\") + part;
    start = end + 1;
  }
  if (out.empty()) return std::nullopt;
  return out;
}

// Reads the current entry whole; nothing when it is damaged (the CRC is checked at the end).
std::optional<std::string> readCurrentEntry(unzFile zip, ZPOS64_T size) {
  if (unzOpenCurrentFile(zip) != UNZ_OK) return std::nullopt;
  std::string bytes;
  bytes.reserve(size_t(size));
  char chunk[64 * 1024];
  int n;
  while ((n = unzReadCurrentFile(zip, chunk, sizeof chunk)) > 0) bytes.append(chunk, size_t(n));
  const bool closedClean = unzCloseCurrentFile(zip) == UNZ_OK;
  if (n < 0 || !closedClean || bytes.size() != size) return std::nullopt;
  return bytes;
}

std::optional<std::vector<Entry>> readArchive(std::string_view archiveBytes) {
  unzFile zip = zip_memory::open(archiveBytes);
  if (!zip) return std::nullopt;
  std::vector<Entry> entries;
  bool ok = true;
  for (int at = unzGoToFirstFile(zip); ok && at == UNZ_OK; at = unzGoToNextFile(zip)) {
    unz_file_info64 info;
    char name[1024];
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.size_filename >= sizeof name) {
      ok = false;
      break;
    }
    Entry entry;
    const auto path = relativeEntryPath(name, entry.folder);
    if (!path) {
      ok = false;
      break;
    }
    entry.path = *path;
    if (!entry.folder) {
      auto bytes = readCurrentEntry(zip, info.uncompressed_size);
      if (!bytes) {
        ok = false;
        break;
      }
      entry.bytes = std::move(*bytes);
    }
    entries.push_back(std::move(entry));
  }
  unzClose(zip);
  if (!ok) return std::nullopt;
  return entries;
}

// What one unpacking created, so that a failure can take it back.
class Unpacking {
 public:
  explicit Unpacking(std::string folder) : folder_(std::move(folder)) {}
  Unpacking(const Unpacking&) = delete;
  Unpacking& operator=(const Unpacking&) = delete;
  ~Unpacking() {
    if (done_) return;
    for (auto it = files_.rbegin(); it != files_.rend(); ++it) removeFile(*it);
    for (auto it = folders_.rbegin(); it != folders_.rend(); ++it) removeEmptyFolder(*it);
  }

  // Creates every missing folder of a relative path (with its last part when `withLast`).
  bool ensureFolders(const std::string& relative, bool withLast) {
    std::size_t at = 0;
    for (;;) {
      const std::size_t end = relative.find('\\', at);
      if (end == std::string::npos && !withLast) return true;
      const std::string folder = folder_ + relative.substr(0, end);
      if (!folderExists(folder)) {
        if (!createFolderPath(folder + "\\")) return false;
        folders_.push_back(folder);
      }
      if (end == std::string::npos) return true;
      at = end + 1;
    }
  }

  bool writeFile(const Entry& entry) {
    const std::string target = folder_ + entry.path;
    const std::string partial = target + ".unpacking";
    files_.push_back(partial);
    if (!writeWholeFile(partial, entry.bytes) || fileSize(partial) != entry.bytes.size()) return false;
    if (!moveFileReplacing(partial, target)) return false;
    files_.back() = target;
    return true;
  }

  void keep() { done_ = true; }

 private:
  std::string folder_;
  std::vector<std::string> files_;
  std::vector<std::string> folders_;
  bool done_ = false;
};

}  // namespace

bool unzipInto(std::string_view archivePath, std::string_view folder) {
  const auto archive = readWholeFile(archivePath);
  if (!archive) return false;
  const auto entries = readArchive(*archive);
  if (!entries) return false;
  std::string root(folder);
  if (root.empty() || root.back() != '\\') root += '\\';
  if (!createFolderPath(root)) return false;
  Unpacking unpacking(root);
  for (const Entry& entry : *entries) {
    if (!unpacking.ensureFolders(entry.path, entry.folder)) return false;
    if (!entry.folder && !unpacking.writeFile(entry)) return false;
  }
  unpacking.keep();
  return true;
}

}  // namespace starsail
