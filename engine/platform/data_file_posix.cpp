// DataFile on POSIX: pwrite at offsets, fallocate for the space, fdatasync to make it durable.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/core/data_file.h"

namespace starsail::engine {
namespace {

[[noreturn]] void fail(const std::string& what) {
  // Read errno first, because building the message below may overwrite it.
  const int error = errno;
  // A full disk, a file over the size limit and a used-up quota all count as no space.
  const bool noSpace = error == ENOSPC || error == EFBIG || error == EDQUOT;
  throw IoError(noSpace ? IoFailure::noSpace : IoFailure::other, what + ": " + std::strerror(error));
}

int fdOf(std::intptr_t handle) { return static_cast<int>(handle); }

// A rename changes the folder, so the folder needs its own sync for the new name to survive a
// power loss. Failures are ignored here: the rename itself has already happened.
void syncFolderOf(const std::filesystem::path& file) {
  const int folder = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  ::fsync(folder);
  ::close(folder);
}

}  // namespace

// Without truncate an existing file keeps its bytes and a missing one is created empty.
DataFile DataFile::open(const std::filesystem::path& path, bool truncate) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : 0), 0644);
  if (fd < 0) fail("open " + path.string());
  return DataFile(fd);
}

// The source is left with -1, so only one object closes the descriptor.
DataFile::DataFile(DataFile&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}

DataFile& DataFile::operator=(DataFile&& other) noexcept {
  if (this != &other) {
    close();
    handle_ = std::exchange(other.handle_, -1);
  }
  return *this;
}

DataFile::~DataFile() { close(); }

void DataFile::writeAt(std::uint64_t offset, const std::uint8_t* data, std::size_t size) {
  // pwrite may take fewer bytes than asked: if 6 of 10 bytes at offset 100 are written, the next
  // round writes 4 at 106.
  while (size > 0) {
    const ssize_t written = ::pwrite(fdOf(handle_), data, size, static_cast<off_t>(offset));
    if (written < 0) {
      if (errno == EINTR) continue;
      fail("write");
    }
    if (written == 0) {
      // A write of nothing sets no errno, so one is supplied for fail to report as no space.
      errno = ENOSPC;
      fail("write");
    }
    data += written;
    size -= static_cast<std::size_t>(written);
    offset += static_cast<std::uint64_t>(written);
  }
}

void DataFile::readAt(std::uint64_t offset, std::uint8_t* data, std::size_t size) const {
  while (size > 0) {
    const ssize_t got = ::pread(fdOf(handle_), data, size, static_cast<off_t>(offset));
    if (got < 0) {
      if (errno == EINTR) continue;
      fail("read");
    }
    // A return means the whole range was read; a file that is too short throws instead.
    if (got == 0) throw IoError(IoFailure::other, "read: the file ends before its downloaded bytes");
    data += got;
    size -= static_cast<std::size_t>(got);
    offset += static_cast<std::uint64_t>(got);
  }
}

void DataFile::allocate(std::uint64_t size) {
  // fallocate rejects a length of zero.
  if (size == 0) return;
  // Reserves real blocks and lengthens a shorter file, but neither cuts a longer one nor changes
  // its bytes.
  if (::fallocate(fdOf(handle_), 0, 0, static_cast<off_t>(size)) == 0) return;
  if (errno != EOPNOTSUPP && errno != ENOSYS) fail("allocate");
  if (this->size() < size) resize(size);  // the file system cannot reserve: a sparse file then
}

void DataFile::resize(std::uint64_t size) {
  if (::ftruncate(fdOf(handle_), static_cast<off_t>(size)) != 0) fail("resize");
}

void DataFile::flush() {
  // fdatasync leaves out times but does store a changed length, which is needed to read the data
  // back.
  if (::fdatasync(fdOf(handle_)) != 0) fail("flush");
}

std::uint64_t DataFile::size() const {
  struct stat info {};
  if (::fstat(fdOf(handle_), &info) != 0) fail("stat");
  return static_cast<std::uint64_t>(info.st_size);
}

void DataFile::close() {
  // The handle is cleared as it is closed, so a second close does nothing.
  if (handle_ >= 0) ::close(fdOf(std::exchange(handle_, -1)));
}

void replaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  // Replaces an existing target in one step, within one file system only. The contents are not
  // flushed here, so the caller must do that before.
  if (::rename(from.c_str(), to.c_str()) != 0) fail("rename " + from.string());
  syncFolderOf(to);
}

}  // namespace starsail::engine
