/*
 * Reads the fake machine's files whole, by range or in chunks, from the host file that hostPath
 * gives for a Windows path. Attributes and write faults play no part here.
 */
#include <fstream>
#include <sstream>

#include "platform/files.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {

std::string programFolder() { return "C:\\StarSail"; }

// An empty file gives an empty string; only one that cannot be opened gives nothing.
std::optional<std::string> readWholeFile(std::string_view path) {
  std::ifstream in(fake::hostPath(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::optional<std::string> readFileRange(std::string_view path, std::uint64_t offset, std::size_t count) {
  std::ifstream in(fake::hostPath(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(count, '\0');
  in.seekg(std::streamoff(offset));
  in.read(bytes.data(), std::streamsize(count));
  // All or nothing: a range reaching past the end gives no bytes at all.
  if (!in || std::size_t(in.gcount()) != count) return std::nullopt;
  return bytes;
}

}  // namespace starsail

namespace starsail {

bool readFileChunks(std::string_view path, std::size_t chunkSize, const std::function<bool(std::string_view)>& sink) {
  std::ifstream in(fake::hostPath(path), std::ios::binary);
  if (!in || chunkSize == 0 || std::filesystem::is_directory(fake::hostPath(path))) return false;
  std::string buffer(chunkSize, '\0');
  for (;;) {
    in.read(buffer.data(), std::streamsize(chunkSize));
    const std::size_t got = std::size_t(in.gcount());
    // The last piece may be short: 10 bytes in chunks of 4 reach the sink as 4, 4 and 2, and the
    // next read gets 0 at the end of the file, which is success. Getting 0 without reaching the
    // end is a read error.
    if (got == 0) return in.eof();
    if (!sink(std::string_view(buffer.data(), got))) return false;
  }
}

std::string pathForLibraries(std::string_view path) { return fake::hostPath(path).string(); }

}  // namespace starsail
