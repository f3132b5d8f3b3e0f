/*
 * Wraps an open file stream in a ByteSource, with the size measured once at opening.
 */
#include "wim/file_source.h"

#include <fstream>
#include <memory>

namespace starsail::wim {

std::optional<ByteSource> hostFileSource(const std::filesystem::path& path) {
  auto file = std::make_shared<std::ifstream>(path, std::ios::binary);
  if (!*file) return std::nullopt;
  file->seekg(0, std::ios::end);
  const std::streamoff end = file->tellg();
  if (end < 0) return std::nullopt;
  // The shared pointer keeps the stream open as long as a copy of this function exists.
  return ByteSource{std::uint64_t(end), [file](std::uint64_t offset, std::size_t count, std::string& out) {
                      out.resize(count);
                      // A read past the end leaves failbit set, which would make the next seekg
                      // fail.
                      file->clear();
                      file->seekg(std::streamoff(offset));
                      file->read(out.data(), std::streamsize(count));
                      return bool(*file) && std::size_t(file->gcount()) == count;
                    }};
}

}  // namespace starsail::wim
