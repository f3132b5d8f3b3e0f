#pragma once
// Sets a file's modification time, so that a test decides whether two versions of a file differ
// in it rather than the clock's resolution.

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <stdexcept>

namespace starsail::server::testing {

inline void setModified(const std::filesystem::path& file, std::time_t seconds) {
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  if (::utimensat(AT_FDCWD, file.c_str(), times, 0) != 0) throw std::runtime_error("cannot set the time of " + file.string());
}

}  // namespace starsail::server::testing
