// Writes a sample disk image for the demo catalogue: a short text that says what it is, then
// random-looking bytes that depend only on the file name, so every build makes the same file.
//
//   starsail-sample-image OUTPUT MEBIBYTES

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::uint64_t seedFromName(std::string_view name) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;  // FNV-1a
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
  return hash;
}

// SplitMix64: small, fast and the same on every machine.
std::uint64_t nextRandom(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: starsail-sample-image OUTPUT MEBIBYTES\n");
    return 2;
  }
  const std::filesystem::path output = argv[1];
  const std::uint64_t size = std::stoull(argv[2]) * 1024 * 1024;
  std::filesystem::create_directories(output.parent_path());

  const std::string header = "StarSail sample image " + output.filename().string() +
                             ": test data, not a disk image.\r\n";
  std::uint64_t state = seedFromName(output.filename().string());
  const std::filesystem::path partial = output.string() + ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    std::vector<char> block(64 * 1024);
    for (std::uint64_t written = header.size(); written < size;) {
      for (std::size_t i = 0; i < block.size(); i += 8) {
        const std::uint64_t value = nextRandom(state);
        for (int k = 0; k < 8; ++k) block[i + k] = static_cast<char>(value >> (8 * k));
      }
      const std::uint64_t count = std::min<std::uint64_t>(block.size(), size - written);
      out.write(block.data(), static_cast<std::streamsize>(count));
      written += count;
    }
    if (!out.flush()) {
      std::fprintf(stderr, "starsail-sample-image: cannot write %s\n", partial.c_str());
      return 1;
    }
  }
  std::filesystem::rename(partial, output);
  return 0;
}
