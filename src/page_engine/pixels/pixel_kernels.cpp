#include "page_engine/pixels/pixel_kernels.h"

#include <vector>

#include "page_engine/pixels/pixel_kernel_variants.h"

namespace page_engine {
namespace {

std::vector<const PixelKernels*> DetectSupported() {
  std::vector<const PixelKernels*> tables{&kScalarPixelKernels};
#if DUSK_VECTOR_KERNELS
  tables.push_back(&kSse2PixelKernels);
  // The AVX2 feature bit is set only when the system also saves the wide registers.
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) tables.push_back(&kAvx2PixelKernels);
#endif
  return tables;
}

}  // namespace

std::span<const PixelKernels* const> SupportedPixelKernels() {
  static const std::vector<const PixelKernels*> supported = DetectSupported();
  return supported;
}

const PixelKernels& ScalarPixelKernels() { return kScalarPixelKernels; }

const PixelKernels& BestPixelKernels() {
  static const PixelKernels& best = *SupportedPixelKernels().back();
  return best;
}

}  // namespace page_engine
