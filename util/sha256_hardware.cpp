/*
 * Compresses blocks with the x86 SHA instructions and tells the caller whether it did.
 * sha256BlocksHardware tests the processor and hands the blocks to compress when the features are
 * there; on other architectures it just returns false. compress reorders the state for the
 * instructions, runs sixteen groups of four rounds per block and restores the order at the end.
 */
#include "util/sha256_blocks.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace starsail {

#if defined(__x86_64__) || defined(__i386__)
namespace {

// The SHA extensions and the SSSE3 and SSE4.1 shuffles and blends used beside them.
bool processorHasSha() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
  const bool ssse3 = ecx & (1u << 9), sse41 = ecx & (1u << 19);
  if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
  return ssse3 && sse41 && (ebx & (1u << 29));
}

// The target attribute enables these instructions for this function alone, so it may be called
// only after processorHasSha has returned true.
__attribute__((target("sha,ssse3,sse4.1"))) void compress(std::uint32_t state[8], const unsigned char* blocks,
                                                         std::size_t count) {
  const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
  // The instructions keep the state as ABEF and CDGH.
  __m128i cdab = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xB1);
  // The register names list the lanes from highest to lowest.
  __m128i efgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);
  __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
  __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
  for (; count > 0; --count, blocks += 64) {
    const __m128i abefBefore = abef, cdghBefore = cdgh;
    __m128i w[4];  // the last sixteen words of the message schedule, four to a register
#pragma GCC unroll 16
    for (int group = 0; group < 16; ++group) {
      __m128i& words = w[group & 3];
      if (group < 4) {
        words = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * group)), byteSwap);
      } else {
        const __m128i& older = w[(group - 3) & 3];
        const __m128i& previous = w[(group - 1) & 3];
        const __m128i& beforePrevious = w[(group - 2) & 3];
        // words still holds the group of sixteen rounds earlier and is replaced in place. Group 4
        // rewrites w[0] from w[0] to w[3]; the alignr picks out schedule words 9 to 12.
        words = _mm_sha256msg2_epu32(
            _mm_add_epi32(_mm_sha256msg1_epu32(words, older), _mm_alignr_epi8(previous, beforePrevious, 4)), previous);
      }
      const __m128i keyed =
          _mm_add_epi32(words, _mm_load_si128(reinterpret_cast<const __m128i*>(sha256RoundConstants + 4 * group)));
      // Each instruction does two rounds with the two low lanes of keyed, so 0x0E brings the upper
      // two down for the second. The old ABEF serves as the new CDGH, which is why the variables
      // swap roles and fit their names again after four rounds.
      cdgh = _mm_sha256rnds2_epu32(cdgh, abef, keyed);
      abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(keyed, 0x0E));
    }
    abef = _mm_add_epi32(abef, abefBefore);
    cdgh = _mm_add_epi32(cdgh, cdghBefore);
  }
  const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
  const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xF0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

}  // namespace

bool sha256BlocksHardware(std::uint32_t state[8], const unsigned char* blocks, std::size_t count) {
  // Tested on the first call and kept for later ones.
  static const bool available = processorHasSha();
  if (!available) return false;
  compress(state, blocks, count);
  return true;
}

#else

bool sha256BlocksHardware(std::uint32_t*, const unsigned char*, std::size_t) { return false; }

#endif

}  // namespace starsail
