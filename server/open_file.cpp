/*
 * Opens a path, checks the open descriptor and hands both to the object; reads then name their own
 * offset, so they share no file position.
 */
#include "open_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace starsail::server {

std::optional<OpenFile> OpenFile::open(const std::filesystem::path& path) {
  Descriptor descriptor(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat status {};
  // fstat checks the file actually opened, whatever the path names by now.
  if (!descriptor.valid() || ::fstat(descriptor.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return std::nullopt;
  }
  return OpenFile(std::move(descriptor), status);
}

std::ptrdiff_t OpenFile::readAt(std::uint64_t offset, std::span<char> buffer) const {
  for (;;) {
    const ssize_t count = ::pread(descriptor_.get(), buffer.data(), buffer.size(), static_cast<off_t>(offset));
    if (count >= 0 || errno != EINTR) return count;
  }
}

}  // namespace starsail::server
