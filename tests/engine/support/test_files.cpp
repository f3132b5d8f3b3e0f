/*
 * Derives content, ETag and date from one seed: seed 1 gives "v1" and 02 Jan.
 */
#include "tests/engine/support/test_files.h"

namespace starsail::engine::testing {

ServedFile servedFile(std::size_t size, std::uint32_t seed) {
  return ServedFile{patternBytes(size, seed), "\"v" + std::to_string(seed) + "\"",
                    "Mon, 0" + std::to_string(1 + seed % 9) + " Jan 2024 00:00:00 GMT"};
}

}  // namespace starsail::engine::testing
