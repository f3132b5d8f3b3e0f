/*
 * Turns the processor's cycle counter, or the steady clock on other processors, into numbers in a
 * range and from those into letters. It keeps no seed or state between calls.
 */
#include "download/random_text.h"

#include <chrono>
#include <cstdint>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace starsail {
namespace {
std::uint32_t cycleCounter() {
#if defined(__x86_64__) || defined(__i386__)
  return std::uint32_t(__rdtsc());
#else
  return std::uint32_t(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
}
}  // namespace

int randomInRange(int low, int high) {
  if (high < low) return 0;
  const std::uint32_t r = cycleCounter() * 23u + 7u;
  const std::uint32_t span = std::uint32_t(high) - std::uint32_t(low) + 1u;
  // For 'a' to 'z' the span is 26, so r = 30 gives offset 4, 'e'. The full int range wraps span to
  // 0, where r is used whole.
  return int(std::uint32_t(low) + (span == 0 ? r : r % span));
}

std::string randomLetters(int count, int letterCase) {
  std::string letters;
  for (int i = 0; i < count; ++i) {
    const bool upper = letterCase == 1 || (letterCase != 0 && randomInRange(1, 2) == 2);
    letters += char(upper ? randomInRange('A', 'Z') : randomInRange('a', 'z'));
  }
  return letters;
}

}  // namespace starsail
