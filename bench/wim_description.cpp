// wim_description FILE [ROUNDS]: reads the header and the description of a WIM file ROUNDS
// times through the reader and prints the best time in seconds and what it read.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "wim/file_source.h"
#include "wim/wim_reader.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: wim_description FILE [ROUNDS]\n");
    return 2;
  }
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  double best = 1e9;
  starsail::wim::WimReading reading;
  for (int i = 0; i < rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const auto source = starsail::wim::hostFileSource(argv[1]);
    if (!source) {
      std::fprintf(stderr, "cannot open %s\n", argv[1]);
      return 1;
    }
    reading = starsail::wim::readWimDescription(*source);
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  if (!reading.ok()) {
    std::fprintf(stderr, "refused: %s (%s)\n", reading.refusal.message.c_str(), reading.refusal.detail.c_str());
    return 1;
  }
  std::printf("%.6f %llu %zu\n", best, static_cast<unsigned long long>(reading.description->fileSize),
              reading.description->images.size());
  return 0;
}
