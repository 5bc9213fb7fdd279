// The AVX2 table: eight pixels a step. Only these functions are compiled for AVX2, and they run
// only where the processor reports it.
#include "page_engine/pixels/pixel_kernel_variants.h"

#if DUSK_VECTOR_KERNELS
#include <immintrin.h>

namespace page_engine {
namespace {

// Half of one unit in the weights' fixed-point scale; starting each sum with it makes the later
// right shift by kWeightBits round to nearest instead of down.
constexpr int32_t kRounding = 1 << (kWeightBits - 1);

DUSK_AVX2 inline __m256i Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
// Takes an address of any alignment, unlike Stream below.
DUSK_AVX2 inline void Store(uint32_t* out, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), v); }
// Writes around the cache and faults unless out is 32-byte aligned, so callers first advance to a
// line start. These stores are weakly ordered and need StreamFenceAvx2 before other threads may
// rely on them.
DUSK_AVX2 inline void Stream(uint32_t* out, __m256i v) { _mm256_stream_si256(reinterpret_cast<__m256i*>(out), v); }
inline void Prefetch(const uint32_t* p) { _mm_prefetch(reinterpret_cast<const char*>(p), _MM_HINT_T0); }

// The fade of eight pixels with the weights of BlendPixelsScalar.
DUSK_AVX2 inline __m256i Blend8(const uint32_t* from, const uint32_t* to, __m256i keep, __m256i take) {
  // Interleaving with zero widens each byte to an unsigned 16-bit lane, where the products can be
  // summed without loss.
  const __m256i zero = _mm256_setzero_si256();
  // Half of 256, so the shift by 8 rounds to nearest.
  const __m256i half = _mm256_set1_epi16(128);
  // With weight 64, channels 200 and 100 give 200 * 192 + 100 * 64 + 128 = 44928, and the shift by
  // 8 makes that 175.
  const __m256i a = Load(from), b = Load(to);
  // Unpack and pack both work within 128-bit halves, so the pixel order comes out unchanged.
  __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(a, zero), keep),
                                _mm256_mullo_epi16(_mm256_unpacklo_epi8(b, zero), take));
  __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(a, zero), keep),
                                _mm256_mullo_epi16(_mm256_unpackhi_epi8(b, zero), take));
  // The shift must be logical: sums reach 255 * 256 + 128 = 65408, which an arithmetic shift would
  // treat as negative.
  lo = _mm256_srli_epi16(_mm256_add_epi16(lo, half), 8);
  hi = _mm256_srli_epi16(_mm256_add_epi16(hi, half), 8);
  // Each lane is at most 255 by now, so the saturation of the pack changes nothing.
  return _mm256_packus_epi16(lo, hi);
}

// Picks bit by bit: a set mask bit takes the new row, a clear one the old row. A pixel comes whole
// from one row only if its mask is all ones or all zeros.
DUSK_AVX2 inline __m256i Select8(const uint32_t* oldRow, const uint32_t* newRow, const uint32_t* mask) {
  const __m256i m = Load(mask);
  return _mm256_or_si256(_mm256_and_si256(m, Load(newRow)), _mm256_andnot_si256(m, Load(oldRow)));
}

// weight runs from 0 (all from) to 256 (all to); both ends reproduce their source exactly, since c
// * 256 + 128 shifted by 8 is c again.
DUSK_AVX2 void BlendPixelsAvx2(const uint32_t* from, const uint32_t* to, uint32_t* out, size_t count, int weight) {
  const __m256i keep = _mm256_set1_epi16(short(256 - weight));
  const __m256i take = _mm256_set1_epi16(short(weight));
  size_t i = 0;
  for (; i + 8 <= count; i += 8) Store(out + i, Blend8(from + i, to + i, keep, take));
  // The up to seven pixels left over go through the scalar loop, which gives the same bytes. For a
  // count of 19, two vectors cover 16 and this call the last 3.
  BlendPixelsScalar(from + i, to + i, out + i, count - i, weight);
}

DUSK_AVX2 void SelectPixelsAvx2(const uint32_t* oldRow, const uint32_t* newRow, const uint32_t* mask, uint32_t* out,
                                int width) {
  int x = 0;
  for (; x + 8 <= width; x += 8) Store(out + x, Select8(oldRow + x, newRow + x, mask + x));
  // When width is a multiple of eight this receives zero and does nothing.
  SelectPixelsScalar(oldRow + x, newRow + x, mask + x, out + x, width - x);
}

// A row is copied in spans, two dozen a row for the blinds and checkerboards: the ends of a span
// are copied by vectors that overlap what was copied before, not pixel by pixel.
DUSK_AVX2 void CopyPixelsAvx2(const uint32_t* from, uint32_t* out, size_t count) {
  // Too short for one 8-pixel vector: a 256-bit load would read past the end of the span.
  if (count < 8) {
    // Two 4-pixel vectors cover 4 to 7 pixels: for 6, the first writes pixels 0 to 3 and the
    // second 2 to 5.
    if (count >= 4) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + count - 4),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + count - 4)));
    } else {
      for (size_t i = 0; i < count; ++i) out[i] = from[i];
    }
    return;
  }
  // From 8 to 16 pixels, one vector from the start and one ending at the last pixel meet or
  // overlap. For 11 they write pixels 0 to 7 and 3 to 10.
  if (count <= 16) {
    const __m256i a = Load(from), b = Load(from + count - 8);
    Store(out, a);
    Store(out + count - 8, b);
    return;
  }
  // The stores aligned from the first whole vector on: a span starts anywhere in a row, and half
  // of the stores of a misaligned one would straddle two cache lines.
  Store(out, Load(from));
  // The first index at which out + i is 32-byte aligned, from 1 to 8, so the store above has
  // already covered everything before it. If out lies 5 pixels past a boundary, i is 3; if it lies
  // on one, i is 8.
  size_t i = 8 - (reinterpret_cast<uintptr_t>(out) / sizeof(uint32_t)) % 8;
  for (; i + 16 <= count; i += 16) {
    const __m256i a = Load(from + i), b = Load(from + i + 8);
    // The aligned store faults on any other address, so it depends on the start computed for i and
    // on steps of whole vectors.
    _mm256_store_si256(reinterpret_cast<__m256i*>(out + i), a);
    _mm256_store_si256(reinterpret_cast<__m256i*>(out + i + 8), b);
  }
  // Fewer than 16 pixels remain, and the last 16 of the span are written again to cover them. As
  // count is above 16 here, count - 16 cannot fall before the start. With count 40 and i starting
  // at 3, the loop stops at 35 and this writes pixels 24 to 39.
  if (i < count) {
    const __m256i a = Load(from + count - 16), b = Load(from + count - 8);
    Store(out + count - 16, a);
    Store(out + count - 8, b);
  }
}

DUSK_AVX2 void StreamCopyAvx2(const uint32_t* from, uint32_t* out, size_t count) {
  // The pixels before the first line boundary of out are copied plainly, because the streaming
  // stores in the loop need an aligned address.
  size_t i = PixelsBeforeLine(out, count);
  CopyPixelsScalar(from, out, i);
  // Only whole lines are streamed: two 8-pixel stores fill one line, so it can go to memory
  // without being read first.
  for (; i + kLinePixels <= count; i += kLinePixels) {
    // Fetches the source ahead of its use; the test keeps the hint from reaching past the end of
    // the row.
    if (i + kPrefetchPixels < count) Prefetch(from + i + kPrefetchPixels);
    Stream(out + i, Load(from + i));
    Stream(out + i + 8, Load(from + i + 8));
  }
  // The last partial line is stored plainly.
  CopyPixelsScalar(from + i, out + i, count - i);
}

// Classifies the 16 mask pixels of one line, so that the caller can leave out the row the line
// does not need.
DUSK_AVX2 inline LineSource SourceOfLine(const uint32_t* mask) {
  const __m256i m0 = Load(mask), m1 = Load(mask + 8);
  const __m256i any = _mm256_or_si256(m0, m1);
  // testz returns 1 when no bit is set in the two mask vectors together.
  if (_mm256_testz_si256(any, any)) return LineSource::Old;
  // testc against all ones returns 1 only if every bit of both vectors is set; any other mix needs
  // both rows.
  return _mm256_testc_si256(_mm256_and_si256(m0, m1), _mm256_set1_epi32(-1)) ? LineSource::New : LineSource::Both;
}

DUSK_AVX2 void StreamSelectAvx2(const uint32_t* oldRow, const uint32_t* newRow, const uint32_t* mask, uint32_t* out,
                                int width) {
  // width must not be negative, as the conversion would turn it into a huge count.
  const size_t count = size_t(width);
  size_t i = PixelsBeforeLine(out, count);
  SelectPixelsScalar(oldRow, newRow, mask, out, int(i));
  for (; i + kLinePixels <= count; i += kLinePixels) {
    // Stricter than the test in StreamCopyAvx2, because SourceOfLine really reads the mask ahead,
    // and a whole line of it must lie within the row.
    if (i + kPrefetchPixels + kLinePixels <= count) {
      const size_t ahead = i + kPrefetchPixels;
      // Only the rows that the coming line will read are fetched, which saves memory traffic where
      // one row supplies the whole line.
      const LineSource source = SourceOfLine(mask + ahead);
      if (source != LineSource::New) Prefetch(oldRow + ahead);
      if (source != LineSource::Old) Prefetch(newRow + ahead);
    }
    // A line from a single row is a plain streamed copy and never loads the other row.
    switch (SourceOfLine(mask + i)) {
      case LineSource::Old:
        Stream(out + i, Load(oldRow + i));
        Stream(out + i + 8, Load(oldRow + i + 8));
        break;
      case LineSource::New:
        Stream(out + i, Load(newRow + i));
        Stream(out + i + 8, Load(newRow + i + 8));
        break;
      case LineSource::Both:
        Stream(out + i, Select8(oldRow + i, newRow + i, mask + i));
        Stream(out + i + 8, Select8(oldRow + i + 8, newRow + i + 8, mask + i + 8));
        break;
    }
  }
  SelectPixelsScalar(oldRow + i, newRow + i, mask + i, out + i, int(count - i));
}

DUSK_AVX2 void StreamBlendAvx2(const uint32_t* from, const uint32_t* to, uint32_t* out, size_t count, int weight) {
  const __m256i keep = _mm256_set1_epi16(short(256 - weight));
  const __m256i take = _mm256_set1_epi16(short(weight));
  size_t i = PixelsBeforeLine(out, count);
  BlendPixelsScalar(from, to, out, i, weight);
  for (; i + kLinePixels <= count; i += kLinePixels) {
    // Both sources are read for every pixel, so both are fetched ahead.
    if (i + kPrefetchPixels < count) {
      Prefetch(from + i + kPrefetchPixels);
      Prefetch(to + i + kPrefetchPixels);
    }
    Stream(out + i, Blend8(from + i, to + i, keep, take));
    Stream(out + i + 8, Blend8(from + i + 8, to + i + 8, keep, take));
  }
  BlendPixelsScalar(from + i, to + i, out + i, count - i, weight);
}

// Orders the streamed stores before any store that follows. One call after a series of stream
// kernels is enough; the kernels do not fence themselves.
void StreamFenceAvx2() { _mm_sfence(); }

// Two output pixels at once, one in each 128-bit lane, four taps a step as in the SSE2 loop.
DUSK_AVX2 inline __m256i RowPixelPairAvx2(const uint32_t* sourceA, const uint32_t* sourceB, const int16_t* weightsA,
                                          const int16_t* weightsB, int tapCount) {
  // Returns four 32-bit channel sums per lane, A in the low one and B in the high one, shifted but
  // not yet clamped. tapCount must be even: the tail reads two taps whenever any are left, so 6
  // taps run as 4 + 2.
  const __m256i zero = _mm256_setzero_si256();
  __m256i sum = _mm256_set1_epi32(kRounding);
  int t = 0;
  for (; t + 4 <= tapCount; t += 4) {
    const __m256i four =
        _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sourceA + t))),
                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(sourceB + t)), 1);
    const __m256i weights =
        _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(weightsA + t))),
                                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(weightsB + t)), 1);
    // Within each lane p0 p1 p2 p3 becomes p0 p2 p1 p3, so that shifting by 8 bytes brings p1 and
    // p3 opposite p0 and p2 for interleaving.
    const __m256i evenOdd = _mm256_shuffle_epi32(four, _MM_SHUFFLE(3, 1, 2, 0));
    const __m256i pairs = _mm256_unpacklo_epi8(evenOdd, _mm256_srli_si256(evenOdd, 8));
    // madd yields p0 * w0 + p1 * w1 for each channel; the shuffle 0x00 repeats the first weight
    // pair across each lane, and 0x55 below the second.
    sum = _mm256_add_epi32(sum,
                           _mm256_madd_epi16(_mm256_unpacklo_epi8(pairs, zero), _mm256_shuffle_epi32(weights, 0x00)));
    sum = _mm256_add_epi32(sum,
                           _mm256_madd_epi16(_mm256_unpackhi_epi8(pairs, zero), _mm256_shuffle_epi32(weights, 0x55)));
  }
  if (t < tapCount) {  // two taps left
    const __m256i two =
        _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(sourceA + t))),
                                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(sourceB + t)), 1);
    int32_t pairA, pairB;
    // Copies two adjacent 16-bit weights as one 32-bit value without assuming 4-byte alignment.
    __builtin_memcpy(&pairA, weightsA + t, 4);
    __builtin_memcpy(&pairB, weightsB + t, 4);
    const __m256i weights =
        _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_set1_epi32(pairA)), _mm_set1_epi32(pairB), 1);
    const __m256i interleaved = _mm256_unpacklo_epi8(two, _mm256_srli_si256(two, 4));
    sum = _mm256_add_epi32(sum, _mm256_madd_epi16(_mm256_unpacklo_epi8(interleaved, zero), weights));
  }
  return _mm256_srai_epi32(sum, kWeightBits);
}

DUSK_AVX2 void ResampleRowAvx2(const uint32_t* row, const ResampleTaps& taps, int count, uint32_t* out) {
  // The weights lie in one array, tapCount of them for each output pixel.
  const size_t stride = size_t(taps.tapCount);
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    // Pixels i, i+1 in one vector and i+2, i+3 in the other: lane-wise packing then gives i, i+2 |
    // i+1, i+3, which one permute puts in order.
    const __m256i a = RowPixelPairAvx2(row + taps.first[i], row + taps.first[i + 1], taps.weights + size_t(i) * stride,
                                       taps.weights + size_t(i + 1) * stride, taps.tapCount);
    const __m256i b =
        RowPixelPairAvx2(row + taps.first[i + 2], row + taps.first[i + 3], taps.weights + size_t(i + 2) * stride,
                         taps.weights + size_t(i + 3) * stride, taps.tapCount);
    // Saturating to signed 16 bits and then to unsigned 8 gives the same result as the clamp to
    // 0..255 in the scalar code, for negative sums too.
    const __m256i words = _mm256_packs_epi32(a, b);           // i, i+2 | i+1, i+3 as 16-bit
    const __m256i bytes = _mm256_packus_epi16(words, words);  // i, i+2, i, i+2 | i+1, i+3, ...
    // Elements 0, 4, 1, 5 hold pixels i, i+1, i+2, i+3; the upper half is not stored.
    const __m256i ordered = _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 0, 0, 0, 0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm256_castsi256_si128(ordered));
  }
  // One to three pixels remain. Both first and weights are advanced by i, while row stays, because
  // first holds offsets from the start of the row.
  if (i < count)
    ResampleRowSse2(row, ResampleTaps{taps.first + i, taps.weights + size_t(i) * stride, taps.tapCount}, count - i,
                    out + i);
}

DUSK_AVX2 void ResampleColumnsAvx2(const uint32_t* const* rows, const int16_t* weights, int tapCount, int width,
                                   uint32_t* out) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i rounding = _mm256_set1_epi32(kRounding);
  const __m256i colourMask = _mm256_set1_epi32(0x00FFFFFF);
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    // Each sum holds two pixels, one per lane: sum0 has 0 and 4, sum1 has 1 and 5, sum2 has 2 and
    // 6, sum3 has 3 and 7.
    __m256i sum0 = rounding, sum1 = rounding, sum2 = rounding, sum3 = rounding;
    // Rows are taken in pairs, so tapCount must be even or rows[t + 1] and its weight would lie
    // past the end.
    for (int t = 0; t < tapCount; t += 2) {
      const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[t] + x));
      const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[t + 1] + x));
      int32_t pair;
      __builtin_memcpy(&pair, weights + t, 4);
      const __m256i w = _mm256_set1_epi32(pair);
      const __m256i low = _mm256_unpacklo_epi8(a, b);   // pixels 0, 1 | 4, 5
      const __m256i high = _mm256_unpackhi_epi8(a, b);  // pixels 2, 3 | 6, 7
      sum0 = _mm256_add_epi32(sum0, _mm256_madd_epi16(_mm256_unpacklo_epi8(low, zero), w));
      sum1 = _mm256_add_epi32(sum1, _mm256_madd_epi16(_mm256_unpackhi_epi8(low, zero), w));
      sum2 = _mm256_add_epi32(sum2, _mm256_madd_epi16(_mm256_unpacklo_epi8(high, zero), w));
      sum3 = _mm256_add_epi32(sum3, _mm256_madd_epi16(_mm256_unpackhi_epi8(high, zero), w));
    }
    // Packing within lanes gives 0, 1 | 4, 5 here and 2, 3 | 6, 7 below; the final pack joins them
    // in order without a permute.
    const __m256i first =
        _mm256_packs_epi32(_mm256_srai_epi32(sum0, kWeightBits), _mm256_srai_epi32(sum1, kWeightBits));
    const __m256i second =
        _mm256_packs_epi32(_mm256_srai_epi32(sum2, kWeightBits), _mm256_srai_epi32(sum3, kWeightBits));
    // The mask clears the top byte, which the scalar column loop leaves at zero.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                        _mm256_and_si256(_mm256_packus_epi16(first, second), colourMask));
  }
  // Takes absolute bounds, so the pointers are not advanced; it finishes columns x to width - 1.
  ResampleColumnsRangeScalar(rows, weights, tapCount, x, width, out);
}

}  // namespace

// The loops above are local to this file and reached through this table. Whoever calls a stream
// entry must call streamFence afterwards.
constinit const PixelKernels kAvx2PixelKernels{
    .name = "avx2",
    .blend = BlendPixelsAvx2,
    .select = SelectPixelsAvx2,
    .copy = CopyPixelsAvx2,
    .resampleRow = ResampleRowAvx2,
    .resampleColumns = ResampleColumnsAvx2,
    .streamCopy = StreamCopyAvx2,
    .streamSelect = StreamSelectAvx2,
    .streamBlend = StreamBlendAvx2,
    .streamFence = StreamFenceAvx2,
};

}  // namespace page_engine

#endif
