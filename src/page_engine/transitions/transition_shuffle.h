#pragma once
// Seeded random orders for the random reveal patterns: the same seed always gives the same order.
#include <cstdint>
#include <vector>

namespace page_engine {

// A small, fast generator (SplitMix64) so orders do not depend on the standard library's engines.
class SeededStream {
 public:
  explicit SeededStream(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  // An integer in 0..bound-1 (bound > 0).
  uint32_t Below(uint32_t bound);

 private:
  uint64_t state_;
};

// A permutation of 0..n-1 (Fisher-Yates); `stream` separates the orders drawn from one seed.
std::vector<uint32_t> SeededPermutation(uint32_t n, uint32_t seed, uint32_t stream);

}  // namespace page_engine
