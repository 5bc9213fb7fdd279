#pragma once
// The inner pixel loops of the compositor and the photo resampler, one table an instruction set:
// the plain scalar loops are the reference, and the SSE2 and AVX2 tables give the same bits. The
// program runs on any x86-64 processor, so the best table is chosen once at run time by CPU
// detection; tests and benchmarks go through every table the processor supports.
#include <cstddef>
#include <cstdint>
#include <span>

namespace page_engine {

// The resampler's fixed point: weights are 16-bit with 14 fractional bits and sum to exactly
// 1 << 14 for every output pixel, so flat colour stays exact.
constexpr int kWeightBits = 14;
constexpr int32_t kWeightOne = 1 << kWeightBits;

// Per output pixel: its taps start at `first[i]` and take `tapCount` weights (an even number;
// unused taps weigh 0) from `weights + i * tapCount`.
struct ResampleTaps {
  const int32_t* first = nullptr;
  const int16_t* weights = nullptr;
  int tapCount = 0;
};

struct PixelKernels {
  const char* name;

  // The fade, for each byte: out = (from (256 - weight) + to weight + 128) >> 8, weight in 0..256.
  void (*blend)(const uint32_t* from, const uint32_t* to, uint32_t* out, size_t count, int weight);

  // out[x] = (newRow[x] & mask[x]) | (oldRow[x] & ~mask[x]); a mask entry is 0 or 0xFFFFFFFF.
  void (*select)(const uint32_t* oldRow, const uint32_t* newRow, const uint32_t* mask, uint32_t* out, int width);

  // A plain copy of `count` pixels. The C library's copy of a row of a few kilobytes takes a path
  // (rep movsb) that runs several times slower than plain vector stores on some processors.
  void (*copy)(const uint32_t* from, uint32_t* out, size_t count);

  // The resampler's horizontal pass over one row of 4-byte pixels: out[i] = sum over t of
  // weights * row[first[i] + t], each byte channel on its own, rounded and clamped to 0..255.
  // `row` must be readable up to first[i] + tapCount for every i.
  void (*resampleRow)(const uint32_t* row, const ResampleTaps& taps, int count, uint32_t* out);

  // The vertical pass: out[x] = sum over t of weights[t] * rows[t][x] per channel, for x < width,
  // with the fourth byte of every result cleared.
  void (*resampleColumns)(const uint32_t* const* rows, const int16_t* weights, int tapCount, int width, uint32_t* out);

  // The compositor's loops for frames too large to stay in the cache: a plain copy, `select` and
  // `blend`, with stores that bypass the cache, so no destination line is read before it is
  // overwritten. Only whole 64-byte lines are streamed; the part lines at either end are stored
  // plainly, as a line written both ways costs far more than it saves. The streamed stores are
  // ordered only by `streamFence`, which must follow before the pixels are handed on.
  void (*streamCopy)(const uint32_t* from, uint32_t* out, size_t count);
  void (*streamSelect)(const uint32_t* oldRow, const uint32_t* newRow, const uint32_t* mask, uint32_t* out, int width);
  void (*streamBlend)(const uint32_t* from, const uint32_t* to, uint32_t* out, size_t count, int weight);
  void (*streamFence)();
};

// Every table this processor (and system) can run: the scalar reference first, the best last.
std::span<const PixelKernels* const> SupportedPixelKernels();

// The scalar reference.
const PixelKernels& ScalarPixelKernels();

// The fastest supported table, chosen once.
const PixelKernels& BestPixelKernels();

}  // namespace page_engine
