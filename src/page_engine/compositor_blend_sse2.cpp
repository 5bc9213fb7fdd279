// SSE2 path of the fade: four pixels a step in 16-bit lanes, the same arithmetic as the scalar kernel.
#include "page_engine/compositor_blend.h"

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace page_engine {

#if defined(__x86_64__)

void BlendPixelsSse2(const uint32_t* from, const uint32_t* to, uint32_t* out, size_t count, int weight) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i keep = _mm_set1_epi16(short(256 - weight));
  const __m128i take = _mm_set1_epi16(short(weight));
  const __m128i half = _mm_set1_epi16(128);
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
    // 255 * 256 + 128 still fits an unsigned 16-bit lane, so no widening beyond 16 bits is needed.
    __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), keep),
                               _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), take));
    __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), keep),
                               _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), take));
    lo = _mm_srli_epi16(_mm_add_epi16(lo, half), 8);
    hi = _mm_srli_epi16(_mm_add_epi16(hi, half), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
  }
  BlendPixelsScalar(from + i, to + i, out + i, count - i, weight);
}

#else

void BlendPixelsSse2(const uint32_t* from, const uint32_t* to, uint32_t* out, size_t count, int weight) {
  BlendPixelsScalar(from, to, out, count, weight);
}

#endif

}  // namespace page_engine
