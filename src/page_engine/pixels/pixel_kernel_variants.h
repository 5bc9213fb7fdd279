#pragma once
// The kernel tables themselves, one source file each; everything else goes through pixel_kernels.h.
#include "page_engine/pixels/cache_size.h"
#include "page_engine/pixels/pixel_kernels.h"

// Vector tables exist on x86-64 only: SSE2 is part of its baseline; AVX2 is compiled function by
// function and run only where the processor reports it.
#if defined(__x86_64__)
#define DUSK_VECTOR_KERNELS 1
#define DUSK_AVX2 __attribute__((target("avx2")))
#else
#define DUSK_VECTOR_KERNELS 0
#endif

namespace page_engine {

extern const PixelKernels kScalarPixelKernels;

// The scalar loops the vector ones finish their remainders with.
void BlendPixelsScalar(const uint32_t* from, const uint32_t* to, uint32_t* out, size_t count, int weight);
void SelectPixelsScalar(const uint32_t* oldRow, const uint32_t* newRow, const uint32_t* mask, uint32_t* out, int width);
void CopyPixelsScalar(const uint32_t* from, uint32_t* out, size_t count);
// Columns begin .. end - 1 of the vertical pass.
void ResampleColumnsRangeScalar(const uint32_t* const* rows, const int16_t* weights, int tapCount, int begin, int end,
                                uint32_t* out);

#if DUSK_VECTOR_KERNELS
// The streaming loops write whole cache lines: from `out`, this many pixels come before the first
// line boundary, and this many pixels make a line.
constexpr size_t kLinePixels = kCacheLinePixels;
inline size_t PixelsBeforeLine(const uint32_t* out, size_t count) {
  const size_t before =
      (kCacheLineBytes - (reinterpret_cast<uintptr_t>(out) % kCacheLineBytes)) / sizeof(uint32_t) % kLinePixels;
  return before < count ? before : count;
}
// Reading ahead this far within a run (16 lines) keeps the run's lines arriving as fast as they
// are written, also where runs are short and switch from frame to frame.
constexpr size_t kPrefetchPixels = 16 * kLinePixels;
// Which rows a line of a select mask takes its pixels from: a line wholly from one row is copied
// from it alone, so rows of long runs (blinds, checkerboards) cost about a copy.
enum class LineSource { Old, New, Both };

extern const PixelKernels kSse2PixelKernels;
extern const PixelKernels kAvx2PixelKernels;

// The AVX2 row pass finishes with the SSE2 one.
void ResampleRowSse2(const uint32_t* row, const ResampleTaps& taps, int count, uint32_t* out);
#endif

}  // namespace page_engine
