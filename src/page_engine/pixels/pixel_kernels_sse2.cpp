// The SSE2 table: the scalar reference's arithmetic four pixels (or taps) a step.
#include "page_engine/pixels/pixel_kernel_variants.h"

#if DUSK_VECTOR_KERNELS
#include <emmintrin.h>

namespace page_engine {
namespace {

// Half a unit of the weight scale, added ahead of the shift by kWeightBits to round to nearest.
constexpr int32_t kRounding = 1 << (kWeightBits - 1);

inline __m128i Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// The fade of four pixels with the weights of BlendPixelsScalar.
struct Blend4 {
  // The constants are set up once per row and reused for each group of four pixels.
  __m128i zero = _mm_setzero_si128();
  __m128i keep, take;
  __m128i half = _mm_set1_epi16(128);
  // weight must be in 0..256, so that both factors are non-negative and add up to 256.
  explicit Blend4(int weight) : keep(_mm_set1_epi16(short(256 - weight))), take(_mm_set1_epi16(short(weight))) {}

  __m128i operator()(const uint32_t* from, const uint32_t* to) const {
    const __m128i a = Load(from), b = Load(to);
    // 255 * 256 + 128 still fits an unsigned 16-bit lane, so no widening beyond 16 bits is needed.
    __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), keep),
                               _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), take));
    __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), keep),
                               _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), take));
    // A logical shift, since a sum above 32767 has its top bit set. Channels 255 and 255 at any
    // weight give 65280 + 128, and the shift returns 255.
    lo = _mm_srli_epi16(_mm_add_epi16(lo, half), 8);
    hi = _mm_srli_epi16(_mm_add_epi16(hi, half), 8);
    return _mm_packus_epi16(lo, hi);
  }
};

// The and-not inverts its first operand, so the old row shows through exactly where mask bits are
// clear.
inline __m128i Select4(const uint32_t* oldRow, const uint32_t* newRow, const uint32_t* mask) {
  const __m128i m = Load(mask);
  return _mm_or_si128(_mm_and_si128(m, Load(newRow)), _mm_andnot_si128(m, Load(oldRow)));
}

inline void Prefetch(const uint32_t* p) { _mm_prefetch(reinterpret_cast<const char*>(p), _MM_HINT_T0); }
// Needs a 16-byte aligned address and faults otherwise; StreamFenceSse2 must follow before others
// rely on the data.
inline void Stream(uint32_t* out, __m128i v) { _mm_stream_si128(reinterpret_cast<__m128i*>(out), v); }

void BlendPixelsSse2(const uint32_t* from, const uint32_t* to, uint32_t* out, size_t count, int weight) {
  const Blend4 blend(weight);
  size_t i = 0;
  for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), blend(from + i, to + i));
  // Handles the zero to three pixels left, with pointers and count moved on by what the vectors
  // covered.
  BlendPixelsScalar(from + i, to + i, out + i, count - i, weight);
}

void SelectPixelsSse2(const uint32_t* oldRow, const uint32_t* newRow, const uint32_t* mask, uint32_t* out, int width) {
  int x = 0;
  for (; x + 4 <= width; x += 4) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), Select4(oldRow + x, newRow + x, mask + x));
  }
  // The scalar loop also covers a width below four, for which no vector step runs.
  SelectPixelsScalar(oldRow + x, newRow + x, mask + x, out + x, width - x);
}

// As the AVX2 copy: a span's ends by vectors overlapping what was copied before, the stores
// aligned from the first whole vector on.
void CopyPixelsSse2(const uint32_t* from, uint32_t* out, size_t count) {
  auto store = [](uint32_t* at, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), v); };
  if (count < 4) {
    for (size_t i = 0; i < count; ++i) out[i] = from[i];
    return;
  }
  // Two vectors, one from the start and one ending at the last pixel, cover 4 to 8 pixels. For 5
  // they write pixels 0 to 3 and 1 to 4.
  if (count <= 8) {
    const __m128i a = Load(from), b = Load(from + count - 4);
    store(out, a);
    store(out + count - 4, b);
    return;
  }
  store(out, Load(from));
  // From 1 to 4 pixels lead to the next 16-byte boundary, all covered by the unaligned store
  // above. If out is 3 pixels past a boundary, i is 1.
  size_t i = 4 - (reinterpret_cast<uintptr_t>(out) / sizeof(uint32_t)) % 4;
  for (; i + 8 <= count; i += 8) {
    const __m128i a = Load(from + i), b = Load(from + i + 4);
    // Both stores are aligned because i starts on a boundary and moves on by two vectors.
    _mm_store_si128(reinterpret_cast<__m128i*>(out + i), a);
    _mm_store_si128(reinterpret_cast<__m128i*>(out + i + 4), b);
  }
  // The last 8 pixels are written again to cover fewer than 8 left; count is above 8, so this
  // stays inside the span. With count 15 and i starting at 1, the loop stops at 9 and this writes
  // pixels 7 to 14.
  if (i < count) {
    const __m128i a = Load(from + count - 8), b = Load(from + count - 4);
    store(out + count - 8, a);
    store(out + count - 4, b);
  }
}

void StreamCopySse2(const uint32_t* from, uint32_t* out, size_t count) {
  // Plain copies lead up to the line boundary that the aligned streaming stores require.
  size_t i = PixelsBeforeLine(out, count);
  CopyPixelsScalar(from, out, i);
  for (; i + kLinePixels <= count; i += kLinePixels) {
    if (i + kPrefetchPixels < count) Prefetch(from + i + kPrefetchPixels);
    // All of a line's stores follow one another, so the processor can combine them into one
    // full-line write.
    for (size_t v = 0; v < kLinePixels; v += 4) Stream(out + i + v, Load(from + i + v));
  }
  CopyPixelsScalar(from + i, out + i, count - i);
}

// Tells from the 16 mask pixels of a line whether it needs the old row, the new row or both.
inline LineSource SourceOfLine(const uint32_t* mask) {
  const __m128i m0 = Load(mask), m1 = Load(mask + 4), m2 = Load(mask + 8), m3 = Load(mask + 12);
  // movemask collects only the top bit of each byte, so the answer relies on mask bytes being 0x00
  // or 0xFF.
  const int any = _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(m0, m1), _mm_or_si128(m2, m3)));
  const int all = _mm_movemask_epi8(_mm_and_si128(_mm_and_si128(m0, m1), _mm_and_si128(m2, m3)));
  // 0xFFFF means that all 16 byte positions are set in all four vectors. A line with even one old
  // pixel among new ones falls to Both.
  return any == 0 ? LineSource::Old : all == 0xFFFF ? LineSource::New : LineSource::Both;
}

void StreamSelectSse2(const uint32_t* oldRow, const uint32_t* newRow, const uint32_t* mask, uint32_t* out, int width) {
  // A negative width would become a huge count here, so callers must pass zero or more.
  const size_t count = size_t(width);
  size_t i = PixelsBeforeLine(out, count);
  SelectPixelsScalar(oldRow, newRow, mask, out, int(i));
  for (; i + kLinePixels <= count; i += kLinePixels) {
    // The mask is read a whole line at a time, so the line ahead must lie fully inside the row
    // before it is classified.
    if (i + kPrefetchPixels + kLinePixels <= count) {
      const size_t ahead = i + kPrefetchPixels;
      const LineSource source = SourceOfLine(mask + ahead);
      // A line that comes wholly from the new row needs no old pixels, and the other way round
      // below; mixed lines fetch both.
      if (source != LineSource::New) Prefetch(oldRow + ahead);
      if (source != LineSource::Old) Prefetch(newRow + ahead);
    }
    // Where one row fills the line, the select is skipped and only that row is loaded.
    switch (SourceOfLine(mask + i)) {
      case LineSource::Old:
        for (size_t v = 0; v < kLinePixels; v += 4) Stream(out + i + v, Load(oldRow + i + v));
        break;
      case LineSource::New:
        for (size_t v = 0; v < kLinePixels; v += 4) Stream(out + i + v, Load(newRow + i + v));
        break;
      case LineSource::Both:
        for (size_t v = 0; v < kLinePixels; v += 4)
          Stream(out + i + v, Select4(oldRow + i + v, newRow + i + v, mask + i + v));
        break;
    }
  }
  SelectPixelsScalar(oldRow + i, newRow + i, mask + i, out + i, int(count - i));
}

void StreamBlendSse2(const uint32_t* from, const uint32_t* to, uint32_t* out, size_t count, int weight) {
  const Blend4 blend(weight);
  size_t i = PixelsBeforeLine(out, count);
  // The head before the boundary uses the same arithmetic as the vectors, so no seam appears
  // between the two.
  BlendPixelsScalar(from, to, out, i, weight);
  for (; i + kLinePixels <= count; i += kLinePixels) {
    // Limits the hints to pixels within the rows.
    if (i + kPrefetchPixels < count) {
      Prefetch(from + i + kPrefetchPixels);
      Prefetch(to + i + kPrefetchPixels);
    }
    for (size_t v = 0; v < kLinePixels; v += 4) Stream(out + i + v, blend(from + i + v, to + i + v));
  }
  BlendPixelsScalar(from + i, to + i, out + i, count - i, weight);
}

// Makes the streamed stores visible before later ones; the stream loops leave this call to their
// user.
void StreamFenceSse2() { _mm_sfence(); }

// Two 16-bit weights side by side, as _mm_madd_epi16 pairs them with two interleaved samples.
inline __m128i WeightPair(const int16_t* w) {
  // Going through uint16_t keeps a negative first weight from spreading its sign over the second:
  // -2 and 5 become 0x0005FFFE.
  return _mm_set1_epi32(int32_t(uint32_t(uint16_t(w[0])) | uint32_t(uint16_t(w[1])) << 16));
}

// Taps four at a time: p0..p3 are loaded at once and regrouped so that the bytes of p0 and p1
// (and of p2 and p3) sit side by side for _mm_madd_epi16.
inline __m128i RowPixelSse2(const uint32_t* source, const int16_t* weights, int tapCount) {
  // The result is four 32-bit channel values, shifted but unclamped, which the caller packs.
  // tapCount must be even, because the loop takes four taps and the tail exactly two.
  const __m128i zero = _mm_setzero_si128();
  __m128i sum = _mm_set1_epi32(kRounding);
  int t = 0;
  for (; t + 4 <= tapCount; t += 4) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + t));
    const __m128i evenOdd = _mm_shuffle_epi32(four, _MM_SHUFFLE(3, 1, 2, 0));      // p0 p2 p1 p3
    const __m128i pairs = _mm_unpacklo_epi8(evenOdd, _mm_srli_si128(evenOdd, 8));  // p0/p1, p2/p3 bytes
    // The lower half of pairs holds p0 and p1, which take weights t and t + 1; the upper half
    // holds p2 and p3, for the next two.
    sum = _mm_add_epi32(sum, _mm_madd_epi16(_mm_unpacklo_epi8(pairs, zero), WeightPair(weights + t)));
    sum = _mm_add_epi32(sum, _mm_madd_epi16(_mm_unpackhi_epi8(pairs, zero), WeightPair(weights + t + 2)));
  }
  if (t < tapCount) {  // two taps left
    const __m128i two = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + t));
    // Shifting by 4 bytes moves the second pixel under the first, so their channels interleave.
    const __m128i interleaved = _mm_unpacklo_epi8(two, _mm_srli_si128(two, 4));
    sum = _mm_add_epi32(sum, _mm_madd_epi16(_mm_unpacklo_epi8(interleaved, zero), WeightPair(weights + t)));
  }
  // An arithmetic shift keeps negative sums negative, so that the later pack can cut them to 0.
  return _mm_srai_epi32(sum, kWeightBits);
}

void ResampleColumnsSse2(const uint32_t* const* rows, const int16_t* weights, int tapCount, int width, uint32_t* out) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i rounding = _mm_set1_epi32(kRounding);
  const __m128i colourMask = _mm_set1_epi32(0x00FFFFFF);
  int x = 0;
  for (; x + 4 <= width; x += 4) {
    // One sum per output pixel, with its four channels in 32-bit lanes.
    __m128i sum0 = rounding, sum1 = rounding, sum2 = rounding, sum3 = rounding;
    // Two rows go into each multiply-add, so an even tapCount is required.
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
    // Signed saturation to 16 bits followed by unsigned saturation to 8 equals the scalar clamp to
    // 0..255.
    const __m128i first = _mm_packs_epi32(_mm_srai_epi32(sum0, kWeightBits), _mm_srai_epi32(sum1, kWeightBits));
    const __m128i second = _mm_packs_epi32(_mm_srai_epi32(sum2, kWeightBits), _mm_srai_epi32(sum3, kWeightBits));
    // The top byte is forced to zero to agree with the scalar columns, which compute three
    // channels only.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_and_si128(_mm_packus_epi16(first, second), colourMask));
  }
  ResampleColumnsRangeScalar(rows, weights, tapCount, x, width, out);
}

}  // namespace

// Stands outside the unnamed namespace because the AVX2 row loop calls it for its last pixels.
// Each pixel's taps start at row + first[i], with weights at i * tapCount.
void ResampleRowSse2(const uint32_t* row, const ResampleTaps& taps, int count, uint32_t* out) {
  const size_t stride = size_t(taps.tapCount);
  int i = 0;
  for (; i + 2 <= count; i += 2) {
    const __m128i a = RowPixelSse2(row + taps.first[i], taps.weights + size_t(i) * stride, taps.tapCount);
    const __m128i b = RowPixelSse2(row + taps.first[i + 1], taps.weights + size_t(i + 1) * stride, taps.tapCount);
    const __m128i packed = _mm_packs_epi32(a, b);
    // Stores just the low 8 bytes, two pixels, so nothing beyond out + i + 1 is touched.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(packed, packed));
  }
  // An odd last pixel is packed with itself, and the low 32 bits are taken.
  if (i < count) {
    const __m128i a = RowPixelSse2(row + taps.first[i], taps.weights + size_t(i) * stride, taps.tapCount);
    const __m128i packed = _mm_packs_epi32(a, a);
    out[i] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(packed, packed)));
  }
}

// The row entry is the same function the AVX2 code falls back on; the stream entries must be
// followed by streamFence.
constinit const PixelKernels kSse2PixelKernels{
    .name = "sse2",
    .blend = BlendPixelsSse2,
    .select = SelectPixelsSse2,
    .copy = CopyPixelsSse2,
    .resampleRow = ResampleRowSse2,
    .resampleColumns = ResampleColumnsSse2,
    .streamCopy = StreamCopySse2,
    .streamSelect = StreamSelectSse2,
    .streamBlend = StreamBlendSse2,
    .streamFence = StreamFenceSse2,
};

}  // namespace page_engine

#endif
