#pragma once
// The fade's pixel kernel: a scalar reference and vector paths that give the same bits.
#include <cstddef>
#include <cstdint>

namespace page_engine {

enum class BlendKernel { Scalar, Sse2, Avx2 };

// Whether this processor can run `kernel`.
bool BlendKernelSupported(BlendKernel kernel);

// The fastest kernel this processor runs, chosen once by CPU detection.
BlendKernel BestBlendKernel();

// For each byte: out = (from (256 - weight) + to weight + 128) >> 8, weight in 0..256.
void BlendPixels(BlendKernel kernel, const uint32_t* from, const uint32_t* to, uint32_t* out, size_t count,
                 int weight);

// The kernels themselves; callers go through BlendPixels.
void BlendPixelsScalar(const uint32_t* from, const uint32_t* to, uint32_t* out, size_t count, int weight);
void BlendPixelsSse2(const uint32_t* from, const uint32_t* to, uint32_t* out, size_t count, int weight);
void BlendPixelsAvx2(const uint32_t* from, const uint32_t* to, uint32_t* out, size_t count, int weight);

}  // namespace page_engine
