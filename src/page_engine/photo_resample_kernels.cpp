/*
 * Computes each output channel as a weighted sum of source bytes: the sum starts at half a unit,
 * collects weight times byte for every tap, and is then shifted down and clamped to a byte. The
 * row pass looks up a separate start and weight set for each output pixel, while the column pass
 * uses one weight set for a whole row of output. The SSE2 loops follow the same arithmetic on
 * several channels at once and leave leftover columns to the scalar range loop. Without SSE2, the
 * same function names forward to the scalar loops.
 */
#include "page_engine/photo_resample_kernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace page_engine {
namespace {

// Half of one output step, so the truncating shift rounds to nearest: a weighted sum of 8192
// becomes 16384 >> 14 = 1, while 8191 still gives 0.
constexpr int32_t kRounding = 1 << (kWeightBits - 1);

// Negative weights can push a sum below 0 or above 255. Clamping comes before the callers shift
// channels into place, as an oversized value would spill into its neighbour's bits.
inline uint32_t ClampChannel(int32_t sum) {
  const int32_t value = sum >> kWeightBits;  // arithmetic shift, as SSE2's psrad
  return uint32_t(value < 0 ? 0 : value > 255 ? 255 : value);
}

inline uint32_t Channel(uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

// Sums only the three low channels, which leaves the fourth byte of the result 0.
inline uint32_t ColumnPixel(const uint32_t* const* rows, const int16_t* weights, int tapCount, int x) {
  int32_t sum[3] = {kRounding, kRounding, kRounding};
  for (int t = 0; t < tapCount; ++t) {
    const uint32_t pixel = rows[t][x];
    for (int c = 0; c < 3; ++c) sum[c] += int32_t(weights[t]) * int32_t(Channel(pixel, 8 * c));
  }
  return ClampChannel(sum[0]) | ClampChannel(sum[1]) << 8 | ClampChannel(sum[2]) << 16;
}

}  // namespace

void ResampleRowScalar(const uint32_t* row, const ResampleTaps& taps, int count, uint32_t* out) {
  for (int i = 0; i < count; ++i) {
    const uint32_t* source = row + taps.first[i];
    const int16_t* weights = taps.weights + size_t(i) * size_t(taps.tapCount);
    int32_t sum[4] = {kRounding, kRounding, kRounding, kRounding};
    for (int t = 0; t < taps.tapCount; ++t) {
      for (int c = 0; c < 4; ++c) sum[c] += int32_t(weights[t]) * int32_t(Channel(source[t], 8 * c));
    }
    out[i] = ClampChannel(sum[0]) | ClampChannel(sum[1]) << 8 | ClampChannel(sum[2]) << 16 | ClampChannel(sum[3]) << 24;
  }
}

// Both `rows` and `out` are indexed by the absolute column, so a vector loop can pass its own x as
// `begin` without moving pointers. Nothing is written when begin equals end.
void ResampleColumnsRangeScalar(const uint32_t* const* rows, const int16_t* weights, int tapCount, int begin, int end,
                                uint32_t* out) {
  for (int x = begin; x < end; ++x) out[x] = ColumnPixel(rows, weights, tapCount, x);
}

void ResampleColumnsScalar(const uint32_t* const* rows, const int16_t* weights, int tapCount, int width, uint32_t* out) {
  ResampleColumnsRangeScalar(rows, weights, tapCount, 0, width, out);
}

#if defined(__SSE2__)

bool HaveSse2Kernels() { return true; }

namespace {

// Two 16-bit weights side by side, as _mm_madd_epi16 pairs them with two interleaved samples.
inline __m128i WeightPair(const int16_t* w) {
  // The cast to uint16_t keeps a negative first weight from sign-extending over the second: {-1,
  // 2} gives 0x0002FFFF.
  return _mm_set1_epi32(int32_t(uint32_t(uint16_t(w[0])) | uint32_t(uint16_t(w[1])) << 16));
}

}  // namespace

// Taps four at a time: p0..p3 are loaded at once and regrouped so that the bytes of p0 and p1
// (and of p2 and p3) sit side by side for _mm_madd_epi16.
inline __m128i RowPixelSse2(const uint32_t* source, const int16_t* weights, int tapCount) {
  const __m128i zero = _mm_setzero_si128();
  __m128i sum = _mm_set1_epi32(kRounding);
  int t = 0;
  for (; t + 4 <= tapCount; t += 4) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + t));
    // Moving p2 next to p0 lets a single byte unpack against the upper half pair p0 with p1 and p2
    // with p3.
    const __m128i evenOdd = _mm_shuffle_epi32(four, _MM_SHUFFLE(3, 1, 2, 0));          // p0 p2 p1 p3
    const __m128i pairs = _mm_unpacklo_epi8(evenOdd, _mm_srli_si128(evenOdd, 8));     // p0/p1, p2/p3 bytes
    // Widening with zero gives 16-bit samples, and each madd lane then holds w0 * p0 + w1 * p1 for
    // one channel, so the four lanes of `sum` stay one channel each.
    sum = _mm_add_epi32(sum, _mm_madd_epi16(_mm_unpacklo_epi8(pairs, zero), WeightPair(weights + t)));
    sum = _mm_add_epi32(sum, _mm_madd_epi16(_mm_unpackhi_epi8(pairs, zero), WeightPair(weights + t + 2)));
  }
  // An even tapCount leaves either none or two here; 6 taps run as four and two. The 8-byte load
  // reads just those two pixels, staying within the readable part of the row.
  if (t < tapCount) {  // two taps left
    const __m128i two = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + t));
    const __m128i interleaved = _mm_unpacklo_epi8(two, _mm_srli_si128(two, 4));
    sum = _mm_add_epi32(sum, _mm_madd_epi16(_mm_unpacklo_epi8(interleaved, zero), WeightPair(weights + t)));
  }
  // The lanes are returned unclamped; the callers' saturating packs do the clamping.
  return _mm_srai_epi32(sum, kWeightBits);
}

void ResampleRowSse2(const uint32_t* row, const ResampleTaps& taps, int count, uint32_t* out) {
  const size_t stride = size_t(taps.tapCount);
  int i = 0;
  for (; i + 2 <= count; i += 2) {
    const __m128i a = RowPixelSse2(row + taps.first[i], taps.weights + size_t(i) * stride, taps.tapCount);
    const __m128i b = RowPixelSse2(row + taps.first[i + 1], taps.weights + size_t(i + 1) * stride, taps.tapCount);
    // The signed pack followed by the unsigned one matches ClampChannel: 300 survives as 16 bits
    // and then saturates to 255, and -2 becomes 0.
    const __m128i packed = _mm_packs_epi32(a, b);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(packed, packed));
  }
  // An odd count leaves one pixel, stored as 4 bytes so that nothing past out[count - 1] is
  // touched.
  if (i < count) {
    const __m128i a = RowPixelSse2(row + taps.first[i], taps.weights + size_t(i) * stride, taps.tapCount);
    const __m128i packed = _mm_packs_epi32(a, a);
    out[i] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(packed, packed)));
  }
}

void ResampleColumnsSse2(const uint32_t* const* rows, const int16_t* weights, int tapCount, int width, uint32_t* out) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i rounding = _mm_set1_epi32(kRounding);
  const __m128i colourMask = _mm_set1_epi32(0x00FFFFFF);
  int x = 0;
  for (; x + 4 <= width; x += 4) {
    __m128i sum0 = rounding, sum1 = rounding, sum2 = rounding, sum3 = rounding;
    // Rows are taken in pairs, so rows[t + 1] must be a readable row even where its weight is 0.
    for (int t = 0; t < tapCount; t += 2) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[t] + x));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[t + 1] + x));
      const __m128i w = WeightPair(weights + t);
      const __m128i low = _mm_unpacklo_epi8(a, b);   // pixels 0 and 1, the two rows' bytes interleaved
      const __m128i high = _mm_unpackhi_epi8(a, b);  // pixels 2 and 3
      sum0 = _mm_add_epi32(sum0, _mm_madd_epi16(_mm_unpacklo_epi8(low, zero), w));
      sum1 = _mm_add_epi32(sum1, _mm_madd_epi16(_mm_unpackhi_epi8(low, zero), w));
      sum2 = _mm_add_epi32(sum2, _mm_madd_epi16(_mm_unpacklo_epi8(high, zero), w));
      sum3 = _mm_add_epi32(sum3, _mm_madd_epi16(_mm_unpackhi_epi8(high, zero), w));
    }
    const __m128i first = _mm_packs_epi32(_mm_srai_epi32(sum0, kWeightBits), _mm_srai_epi32(sum1, kWeightBits));
    const __m128i second = _mm_packs_epi32(_mm_srai_epi32(sum2, kWeightBits), _mm_srai_epi32(sum3, kWeightBits));
    // The fourth channel was summed along with the others; the mask clears it so the result equals
    // ColumnPixel's.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_and_si128(_mm_packus_epi16(first, second), colourMask));
  }
  // Finishes the last width % 4 columns: at width 10 the loop above covers 0 to 7 and this covers
  // 8 and 9.
  ResampleColumnsRangeScalar(rows, weights, tapCount, x, width, out);
}

#else

bool HaveSse2Kernels() { return false; }

void ResampleRowSse2(const uint32_t* row, const ResampleTaps& taps, int count, uint32_t* out) {
  ResampleRowScalar(row, taps, count, out);
}
void ResampleColumnsSse2(const uint32_t* const* rows, const int16_t* weights, int tapCount, int width, uint32_t* out) {
  ResampleColumnsScalar(rows, weights, tapCount, width, out);
}

#endif

}  // namespace page_engine
