// AVX2 path of the fade, compiled for AVX2 in this file only and run only where the CPU reports it.
#include "page_engine/compositor_blend.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace page_engine {

#if defined(__x86_64__)

__attribute__((target("avx2"))) void BlendPixelsAvx2(const uint32_t* from, const uint32_t* to, uint32_t* out,
                                                     size_t count, int weight) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i keep = _mm256_set1_epi16(short(256 - weight));
  const __m256i take = _mm256_set1_epi16(short(weight));
  const __m256i half = _mm256_set1_epi16(128);
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + i));
    // Unpack and pack both work within 128-bit halves, so the pixel order comes out unchanged.
    __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(a, zero), keep),
                                  _mm256_mullo_epi16(_mm256_unpacklo_epi8(b, zero), take));
    __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(a, zero), keep),
                                  _mm256_mullo_epi16(_mm256_unpackhi_epi8(b, zero), take));
    lo = _mm256_srli_epi16(_mm256_add_epi16(lo, half), 8);
    hi = _mm256_srli_epi16(_mm256_add_epi16(hi, half), 8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(lo, hi));
  }
  BlendPixelsScalar(from + i, to + i, out + i, count - i, weight);
}

#else

void BlendPixelsAvx2(const uint32_t* from, const uint32_t* to, uint32_t* out, size_t count, int weight) {
  BlendPixelsScalar(from, to, out, count, weight);
}

#endif

}  // namespace page_engine
