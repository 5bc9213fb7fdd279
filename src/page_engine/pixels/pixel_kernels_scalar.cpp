// The scalar reference of every pixel loop: plain arithmetic that the vector tables must match bit for bit.
#include <cstring>

#include "page_engine/pixels/pixel_kernel_variants.h"

namespace page_engine {
namespace {

// Half of the divisor 1 << kWeightBits, put into each sum beforehand so that the shift rounds to
// nearest.
constexpr int32_t kRounding = 1 << (kWeightBits - 1);

// Expects a sum that already contains kRounding. Weights are signed, so a sum may fall below 0 or
// above 255 and is cut to the nearest end.
inline uint32_t ClampChannel(int32_t sum) {
  const int32_t value = sum >> kWeightBits;  // arithmetic shift, as SSE2's psrad
  return uint32_t(value < 0 ? 0 : value > 255 ? 255 : value);
}

inline uint32_t Channel(uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

// One output pixel from tapCount rows at the same x. Only the lower three channels are summed, so
// the top byte of the result is 0.
inline uint32_t ColumnPixel(const uint32_t* const* rows, const int16_t* weights, int tapCount, int x) {
  int32_t sum[3] = {kRounding, kRounding, kRounding};
  for (int t = 0; t < tapCount; ++t) {
    const uint32_t pixel = rows[t][x];
    for (int c = 0; c < 3; ++c) sum[c] += int32_t(weights[t]) * int32_t(Channel(pixel, 8 * c));
  }
  return ClampChannel(sum[0]) | ClampChannel(sum[1]) << 8 | ClampChannel(sum[2]) << 16;
}

// Each output pixel has its own first source index and its own run of tapCount weights. Unlike the
// column pass, all four channels are filtered.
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

// Nothing to order: the scalar loops store plainly.
void StreamFenceScalar() {}

void ResampleColumnsScalar(const uint32_t* const* rows, const int16_t* weights, int tapCount, int width,
                           uint32_t* out) {
  ResampleColumnsRangeScalar(rows, weights, tapCount, 0, width, out);
}

}  // namespace

// weight must lie in 0..256; a larger one would wrap keep around.
void BlendPixelsScalar(const uint32_t* from, const uint32_t* to, uint32_t* out, size_t count, int weight) {
  const uint32_t keep = uint32_t(256 - weight);
  const uint32_t take = uint32_t(weight);
  for (size_t i = 0; i < count; ++i) {
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const uint32_t a = (from[i] >> shift) & 0xFF;
      const uint32_t b = (to[i] >> shift) & 0xFF;
      // The two weights add up to 256, so the rounded result never exceeds 255 and cannot spill
      // into the next channel.
      result |= ((a * keep + b * take + 128) >> 8) << shift;
    }
    out[i] = result;
  }
}

// Works on bits, not pixels: a mixed mask mixes the two values.
void SelectPixelsScalar(const uint32_t* oldRow, const uint32_t* newRow, const uint32_t* mask, uint32_t* out,
                        int width) {
  for (int x = 0; x < width; ++x) out[x] = (newRow[x] & mask[x]) | (oldRow[x] & ~mask[x]);
}

void CopyPixelsScalar(const uint32_t* from, uint32_t* out, size_t count) {
  // memcpy must not be given null pointers even for zero bytes, hence the test. The two ranges
  // must not overlap.
  if (count > 0) std::memcpy(out, from, count * sizeof(uint32_t));
}

// begin and end are absolute columns, which lets the vector loops hand over their tails with
// unchanged pointers; an empty range writes nothing.
void ResampleColumnsRangeScalar(const uint32_t* const* rows, const int16_t* weights, int tapCount, int begin, int end,
                                uint32_t* out) {
  for (int x = begin; x < end; ++x) out[x] = ColumnPixel(rows, weights, tapCount, x);
}

// The stream entries reuse the plain loops, so callers can use every table in the same way.
constinit const PixelKernels kScalarPixelKernels{
    .name = "scalar",
    .blend = BlendPixelsScalar,
    .select = SelectPixelsScalar,
    .copy = CopyPixelsScalar,
    .resampleRow = ResampleRowScalar,
    .resampleColumns = ResampleColumnsScalar,
    .streamCopy = CopyPixelsScalar,
    .streamSelect = SelectPixelsScalar,
    .streamBlend = BlendPixelsScalar,
    .streamFence = StreamFenceScalar,
};

}  // namespace page_engine
