// The search for local Ghost images: files matching a pattern in a folder and, down to a depth,
// in its subfolders, depth first (a folder's own files before its subfolders).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace starsail {

// Calls `found` with the full path of every file matching `pattern` ("*.*" without usePattern)
// in `folder` and its subfolders, hidden and system files included. With limitDepth, a
// subfolder is searched only while its path split at "\" has fewer than depth + 1 parts, so
// depth 3 from a drive root reaches D:\A\B but not D:\A\B\C. Folders that cannot be listed are
// skipped. `keepGoing`, asked before each folder, ends the search early when it says false.
void searchFiles(std::string folder, const std::function<void(const std::string&)>& found, std::string_view pattern,
                 bool usePattern, int depth, bool limitDepth,
                 const std::function<bool()>& keepGoing = [] { return true; });

// The size of a file in bytes, 0 when it cannot be read.
std::uint64_t imageFileSize(std::string_view path);

// The three cells of the image list for a path: the file title, the path, whole millions of
// bytes with "MB" ("3521MB").
struct ImageRow {
  std::string title, path, size;
};
ImageRow imageRowOf(const std::string& path);

}  // namespace starsail
