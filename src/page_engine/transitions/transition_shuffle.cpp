#include "page_engine/transitions/transition_shuffle.h"

#include <utility>

namespace page_engine {

uint64_t SeededStream::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint32_t SeededStream::Below(uint32_t bound) {
  // Multiply-shift: the bias for bounds of a few thousand is far below anything visible.
  return uint32_t(((Next() >> 32) * uint64_t(bound)) >> 32);
}

std::vector<uint32_t> SeededPermutation(uint32_t n, uint32_t seed, uint32_t stream) {
  std::vector<uint32_t> order(n);
  for (uint32_t i = 0; i < n; ++i) order[i] = i;
  SeededStream random((uint64_t(seed) << 32) | stream);
  for (uint32_t i = n; i > 1; --i) std::swap(order[i - 1], order[random.Below(i)]);
  return order;
}

}  // namespace page_engine
