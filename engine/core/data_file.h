// The file a download is written into, at offsets, from several connections at once; and the
// two whole-file operations the engine needs. Implemented per platform.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace starsail::engine {

enum class IoFailure { noSpace, other };

struct IoError : std::runtime_error {
  IoError(IoFailure failureKind, const std::string& what) : std::runtime_error(what), kind(failureKind) {}
  IoFailure kind;
};

class DataFile {
 public:
  // Opens the file for reading and writing, creating it; `truncate` empties it first.
  static DataFile open(const std::filesystem::path& path, bool truncate);

  DataFile(DataFile&& other) noexcept;
  DataFile& operator=(DataFile&& other) noexcept;
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;
  ~DataFile();

  // Writes all of `data` at `offset`; safe to call from several threads for distinct ranges.
  void writeAt(std::uint64_t offset, const std::uint8_t* data, std::size_t size);
  // Reads exactly `size` bytes at `offset`; safe beside writes to other ranges.
  void readAt(std::uint64_t offset, std::uint8_t* data, std::size_t size) const;
  // Claims disk space for `size` bytes and makes that the file's length, keeping its data.
  void allocate(std::uint64_t size);
  // Sets the file's length.
  void resize(std::uint64_t size);
  // Returns once everything written so far is on the disk.
  void flush();
  std::uint64_t size() const;
  void close();

 private:
  explicit DataFile(std::intptr_t handle) : handle_(handle) {}
  std::intptr_t handle_;
};

// Writes a small file so that after a crash either its old or its new content is found.
void writeFileAtomically(const std::filesystem::path& file, std::string_view content);
// Moves `from` to `to` in one step, replacing an existing `to`.
void replaceFile(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace starsail::engine
