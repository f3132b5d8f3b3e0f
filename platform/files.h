// Files and folders of the machine. Paths are Windows paths in UTF-8 ("C:\StarSail\x.ini").
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace starsail {

// The folder of the running program, without a trailing backslash.
std::string programFolder();

// The whole content of a file; nothing when it cannot be read.
std::optional<std::string> readWholeFile(std::string_view path);

// `count` bytes of a file from byte `offset`; nothing when the file cannot be opened or holds
// fewer bytes there.
std::optional<std::string> readFileRange(std::string_view path, std::uint64_t offset, std::size_t count);

// Reads a file from its start in pieces of at most `chunkSize` bytes, handing each to `sink`
// in order; a sink that returns false stops the reading. True when the file was read to its end.
bool readFileChunks(std::string_view path, std::size_t chunkSize, const std::function<bool(std::string_view)>& sink);

// The path as a library the program loads sees it (the engine is given folders by it).
std::string pathForLibraries(std::string_view path);

// True when the file or folder exists (PathFileExists).
bool pathExists(std::string_view path);

// True when the path is a folder (PathIsDirectory).
bool folderExists(std::string_view path);

// Creates every missing folder of a path that ends with a backslash (the part after the last
// backslash is taken as a file name and not created). True when the folder exists afterwards.
bool createFolderPath(std::string_view path);

// Writes the bytes as the whole file in one write: the file is created, or truncated when it
// exists, and opened for writing with no sharing; no folder is created on the way. True when
// the file could be opened and every byte was written.
bool writeWholeFile(std::string_view path, std::string_view bytes);

// Clears the read-only, hidden and system attributes of a file, which Windows would otherwise
// let no plain write replace. True when the file has none of them afterwards, or does not exist.
bool clearReplaceBlockingAttributes(std::string_view path);

// Appends the bytes to the end of a file, creating it when missing; other processes may read
// and write it meanwhile. True when every byte was written.
bool appendToFile(std::string_view path, std::string_view bytes);

// Moves a file to a new name, replacing a file of that name. True when it was moved.
bool moveFileReplacing(std::string_view from, std::string_view to);

// Copies a file over an existing one, whatever that one's read-only, hidden or system flags.
bool copyFileReplacing(std::string_view from, std::string_view to);

// Deletes a file; true when it is gone afterwards.
bool removeFile(std::string_view path);

// Removes a folder that holds nothing; true when it is gone afterwards.
bool removeEmptyFolder(std::string_view path);

// Renames a folder (or file) to a new name on the same volume, at once: nothing is copied, and
// nothing that exists under the new name is replaced. True when it was moved.
bool moveFolder(std::string_view from, std::string_view to);

// Removes a folder with everything in it. A link inside it (a junction, a symbolic link) is
// removed itself, never followed, so nothing outside the folder is touched; read-only files go
// too. True when the folder is gone afterwards (or never existed).
bool removeFolderTree(std::string_view path);

// The path of an existing file or folder in the short 8.3 form the file system keeps beside a
// long name (GetShortPathName); nothing when it keeps none or the path does not exist.
std::optional<std::string> shortPathName(std::string_view path);

// The size of a regular file; nothing for a folder, a device or a path that does not exist.
std::optional<std::uint64_t> fileSize(std::string_view path);

// One entry of a folder listing.
struct FolderEntry {
  std::string name;
  bool folder = false;
};

// The entries of a folder whose names match the pattern ("*.gho", "*.*"; letter case ignored, as
// FindFirstFile matches), hidden and system ones included, without "." and "..", in the order
// the file system gives them. Empty when the folder cannot be listed.
std::vector<FolderEntry> listFolder(std::string_view folder, std::string_view pattern);

// The Windows folder (GetWindowsDirectory), without a trailing backslash.
std::string windowsDirectory();

// The folder that holds the system's own programs as this program must name them: System32,
// or Sysnative for a 32-bit program on 64-bit Windows. Ends with a backslash.
std::string nativeSystemFolder();

// The temporary folder (GetTempPath), ending with a backslash.
std::string tempFolder();

// The file name of the path as GetFileTitle gives it (with or without its extension, after
// the user's setting for known extensions); empty when that fails.
std::string fileTitleOf(std::string_view path);

}  // namespace starsail
