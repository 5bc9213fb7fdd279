#include "page_engine/pixels/cache_size.h"

#include <algorithm>
#include <cstdint>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace page_engine {
namespace {

#if defined(__x86_64__)
// The largest data or unified cache among the levels a "deterministic cache parameters" leaf
// lists, one subleaf each (Intel's leaf 4, AMD's 0x8000001D share the layout).
size_t LargestCacheOfLeaf(unsigned leaf) {
  size_t largest = 0;
  for (unsigned subleaf = 0; subleaf < 16; ++subleaf) {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    __cpuid_count(leaf, subleaf, eax, ebx, ecx, edx);
    const unsigned type = eax & 0x1F;  // 0: no more caches; 1 data, 2 instruction, 3 unified
    if (type == 0) break;
    if (type == 2) continue;
    const size_t ways = ((ebx >> 22) & 0x3FF) + 1, partitions = ((ebx >> 12) & 0x3FF) + 1,
                 lineBytes = (ebx & 0xFFF) + 1, sets = size_t(ecx) + 1;
    largest = std::max(largest, ways * partitions * lineBytes * sets);
  }
  return largest;
}

size_t DetectLastLevelCacheBytes() {
  const unsigned basicLeaves = __get_cpuid_max(0, nullptr);
  const unsigned extendedLeaves = __get_cpuid_max(0x80000000u, nullptr);
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  size_t bytes = 0;
  if (basicLeaves >= 4) bytes = LargestCacheOfLeaf(4);
  // AMD reports its caches in the extended leaf, when it has topology extensions.
  if (bytes == 0 && extendedLeaves >= 0x8000001Du && __get_cpuid(0x80000001u, &eax, &ebx, &ecx, &edx) &&
      (ecx & (1u << 22)) != 0) {
    bytes = LargestCacheOfLeaf(0x8000001Du);
  }
  // Older AMD processors: the L3 size in 512 KiB units, else the L2 in KiB.
  if (bytes == 0 && extendedLeaves >= 0x80000006u && __get_cpuid(0x80000006u, &eax, &ebx, &ecx, &edx)) {
    bytes = std::max(size_t(edx >> 18) * 512 * 1024, size_t(ecx >> 16) * 1024);
  }
  return bytes;
}
#else
size_t DetectLastLevelCacheBytes() { return 0; }
#endif

}  // namespace

size_t LastLevelCacheBytes() {
  static const size_t bytes = DetectLastLevelCacheBytes();
  return bytes;
}

}  // namespace page_engine
