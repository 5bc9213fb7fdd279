#pragma once
// The two inner loops of the photo resampler, in fixed point: weights are 16-bit with 14
// fractional bits and sum to exactly 1 << 14 for every output pixel, so flat colour stays exact.
// The scalar loops are the reference; the SSE2 and AVX2 ones must give the same bits. AVX2 is
// chosen at run time: the program runs on any x86-64 processor.
#include <cstddef>
#include <cstdint>

namespace page_engine {

constexpr int kWeightBits = 14;
constexpr int32_t kWeightOne = 1 << kWeightBits;

// Per output pixel: its taps start at `first[i]` and take `tapCount` weights (an even number;
// unused taps weigh 0) from `weights + i * tapCount`.
struct ResampleTaps {
  const int32_t* first = nullptr;
  const int16_t* weights = nullptr;
  int tapCount = 0;
};

// Horizontal pass over one row of 4-byte pixels: out[i] = sum over t of weights * row[first[i] + t],
// each byte channel on its own, rounded and clamped to 0..255. `row` must be readable up to
// first[i] + tapCount for every i.
void ResampleRowScalar(const uint32_t* row, const ResampleTaps& taps, int count, uint32_t* out);
void ResampleRowSse2(const uint32_t* row, const ResampleTaps& taps, int count, uint32_t* out);

// Vertical pass: out[x] = sum over t of weights[t] * rows[t][x] per channel, for x < width,
// with the fourth byte of every result cleared.
void ResampleColumnsScalar(const uint32_t* const* rows, const int16_t* weights, int tapCount, int width, uint32_t* out);
void ResampleColumnsSse2(const uint32_t* const* rows, const int16_t* weights, int tapCount, int width, uint32_t* out);
// The scalar loop for the columns begin .. end - 1 only: the SIMD loops' remainder.
void ResampleColumnsRangeScalar(const uint32_t* const* rows, const int16_t* weights, int tapCount, int begin, int end,
                                uint32_t* out);

void ResampleRowAvx2(const uint32_t* row, const ResampleTaps& taps, int count, uint32_t* out);
void ResampleColumnsAvx2(const uint32_t* const* rows, const int16_t* weights, int tapCount, int width, uint32_t* out);

// Whether this build has the SSE2 loops (every x86-64 build does).
bool HaveSse2Kernels();
// Whether the AVX2 loops exist in this build and the processor (and system) can run them.
bool HaveAvx2Kernels();

}  // namespace page_engine
