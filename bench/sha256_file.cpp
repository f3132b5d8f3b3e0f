// sha256_file FILE: the SHA-256 of a file as the download page computes it (4 MiB reads into
// util's Sha256), printed with the seconds it took, for the digest benchmark (bench/run.sh).
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "util/sha256.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sha256_file FILE\n");
    return 2;
  }
  const int file = open(argv[1], O_RDONLY);
  if (file < 0) {
    std::perror(argv[1]);
    return 1;
  }
  const auto start = std::chrono::steady_clock::now();
  std::string buffer(4 * 1024 * 1024, '\0');
  starsail::Sha256 hash;
  for (;;) {
    const ssize_t got = read(file, buffer.data(), buffer.size());
    if (got < 0) {
      std::perror(argv[1]);
      return 1;
    }
    if (got == 0) break;
    hash.update(std::string_view(buffer.data(), std::size_t(got)));
  }
  close(file);
  const std::string digest = hash.finishHex();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s %.3f\n", digest.c_str(), seconds);
  return 0;
}
