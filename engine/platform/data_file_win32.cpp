// DataFile on Windows: WriteFile at offsets, SetEndOfFile for the space, FlushFileBuffers to
// make it durable. Only calls that Windows XP has.
#include <windows.h>

#include <algorithm>
#include <utility>

#include "engine/core/data_file.h"

namespace starsail::engine {
namespace {

[[noreturn]] void fail(const std::string& what) {
  // Taken first, because later calls may change the thread's last error.
  const DWORD error = GetLastError();
  const bool noSpace = error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL || error == ERROR_FILE_TOO_LARGE;
  throw IoError(noSpace ? IoFailure::noSpace : IoFailure::other, what + ": error " + std::to_string(error));
}

HANDLE handleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Cuts or extends the file at its file pointer, which stays at the new end. Writes and reads are
// unaffected by that, since they pass their own offsets.
void setLength(HANDLE file, std::uint64_t size) {
  LARGE_INTEGER position;
  position.QuadPart = static_cast<LONGLONG>(size);
  if (!SetFilePointerEx(file, position, nullptr, FILE_BEGIN) || !SetEndOfFile(file)) fail("set length");
}

}  // namespace

// Others may read the file while it is open, but not write, rename or delete it, so it must be
// closed before replaceFile can move it. OPEN_ALWAYS keeps existing bytes, CREATE_ALWAYS drops
// them.
DataFile DataFile::open(const std::filesystem::path& path, bool truncate) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  truncate ? CREATE_ALWAYS : OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) fail("open");
  return DataFile(reinterpret_cast<std::intptr_t>(file));
}

// CreateFileW reports failure with INVALID_HANDLE_VALUE, not null, so that value also marks an
// object that owns nothing.
DataFile::DataFile(DataFile&& other) noexcept
    : handle_(std::exchange(other.handle_, reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE))) {}

DataFile& DataFile::operator=(DataFile&& other) noexcept {
  // Without this test, assigning an object to itself would close its own file.
  if (this != &other) {
    close();
    handle_ = std::exchange(other.handle_, reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE));
  }
  return *this;
}

DataFile::~DataFile() { close(); }

void DataFile::writeAt(std::uint64_t offset, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    // The handle is synchronous, so this structure only carries the offset and the call still
    // returns when the write is done. Offset 5 GiB is split into high part 1 and low part
    // 0x40000000.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    // The length parameter has 32 bits: an uncapped 4 GiB would become 0. With the cap it takes
    // four rounds of 1 GiB.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(handleOf(handle_), data, chunk, &written, &at)) fail("write");
    if (written == 0) {
      // A successful call that wrote nothing leaves no error code, so one is set for fail to
      // classify.
      SetLastError(ERROR_DISK_FULL);
      fail("write");
    }
    data += written;
    size -= written;
    offset += written;
  }
}

// A read at an offset still moves the handle's file pointer, on which setting the length relies
// between two calls: the engine never sets the length while its digest reads the file.
void DataFile::readAt(std::uint64_t offset, std::uint8_t* data, std::size_t size) const {
  // Reaching the end of the file throws, whether it is reported as an error or as zero bytes, so a
  // return means the whole range was read.
  while (size > 0) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(handleOf(handle_), data, chunk, &got, &at)) fail("read");
    if (got == 0) throw IoError(IoFailure::other, "read: the file ends before its downloaded bytes");
    data += got;
    size -= got;
    offset += got;
  }
}

void DataFile::allocate(std::uint64_t size) {
  // Only grows the file; a longer one is left as it is.
  if (this->size() < size) setLength(handleOf(handle_), size);
}

void DataFile::resize(std::uint64_t size) { setLength(handleOf(handle_), size); }

void DataFile::flush() {
  if (!FlushFileBuffers(handleOf(handle_))) fail("flush");
}

std::uint64_t DataFile::size() const {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(handleOf(handle_), &size)) fail("size");
  return static_cast<std::uint64_t>(size.QuadPart);
}

void DataFile::close() {
  // Clearing the handle first makes a repeated close harmless.
  const HANDLE file = handleOf(std::exchange(handle_, reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE)));
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

void replaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  // Write-through makes the call return only once the move is on the disk. Copying is not allowed
  // by the flags, so a move to another volume fails.
  if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) fail("rename");
}

}  // namespace starsail::engine
