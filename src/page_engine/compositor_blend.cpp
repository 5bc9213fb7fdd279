/*
 * Blends two pixel arrays byte by byte with a weight of 0 to 256, choosing among a scalar and two
 * vector kernels. BlendPixels checks the weight and the processor before dispatching, since the
 * kernels check neither.
 */
#include "page_engine/compositor_blend.h"

#include <stdexcept>

namespace page_engine {

void BlendPixelsScalar(const uint32_t* from, const uint32_t* to, uint32_t* out, size_t count, int weight) {
  // The two weights add up to 256, so a sum is at most 255 * 256 + 128 = 65408, which shifts down
  // to 255 and cannot spill into the next byte. With weight 64, bytes 100 and 200 give (19200 +
  // 12800 + 128) >> 8 = 125.
  const uint32_t keep = uint32_t(256 - weight);
  const uint32_t take = uint32_t(weight);
  for (size_t i = 0; i < count; ++i) {
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const uint32_t a = (from[i] >> shift) & 0xFF;
      const uint32_t b = (to[i] >> shift) & 0xFF;
      result |= ((a * keep + b * take + 128) >> 8) << shift;
    }
    out[i] = result;
  }
}

bool BlendKernelSupported(BlendKernel kernel) {
  switch (kernel) {
    case BlendKernel::Scalar:
      return true;
#if defined(__x86_64__)
    case BlendKernel::Sse2:
      return true;  // part of every x86-64 processor
    case BlendKernel::Avx2:
      __builtin_cpu_init();
      return __builtin_cpu_supports("avx2");
#else
    case BlendKernel::Sse2:
    case BlendKernel::Avx2:
      return false;
#endif
  }
  return false;
}

BlendKernel BestBlendKernel() {
  static const BlendKernel best = BlendKernelSupported(BlendKernel::Avx2)   ? BlendKernel::Avx2
                                  : BlendKernelSupported(BlendKernel::Sse2) ? BlendKernel::Sse2
                                                                            : BlendKernel::Scalar;
  return best;
}

void BlendPixels(BlendKernel kernel, const uint32_t* from, const uint32_t* to, uint32_t* out, size_t count,
                 int weight) {
  if (weight < 0 || weight > 256) throw std::invalid_argument("blend weight outside 0..256");
  // Running a kernel the processor lacks would stop the program with an illegal instruction, so
  // the request is refused here.
  if (!BlendKernelSupported(kernel)) throw std::invalid_argument("blend kernel not supported by this processor");
  switch (kernel) {
    case BlendKernel::Scalar:
      BlendPixelsScalar(from, to, out, count, weight);
      return;
    case BlendKernel::Sse2:
      BlendPixelsSse2(from, to, out, count, weight);
      return;
    case BlendKernel::Avx2:
      BlendPixelsAvx2(from, to, out, count, weight);
      return;
  }
}

}  // namespace page_engine
