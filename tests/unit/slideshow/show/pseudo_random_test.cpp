// The process-wide pseudo-random generator: its range and its repeatability.
#include <gtest/gtest.h>

#include <set>

#include "slideshow/show/pseudo_random.h"

using namespace slideshow;

TEST(PseudoRandom, StaysInRangeAndRepeatsForTheSameSeed) {
  // Seeding first fixes the sequence, so the result is the same on every run.
  SetRandSeed(1);
  std::set<int32_t> seen;
  for (int i = 0; i < 3000; ++i) {
    const int32_t value = Random(30);
    ASSERT_GE(value, 0);
    ASSERT_LT(value, 30);
    seen.insert(value);
  }
  // 3000 draws give each of the 30 values about 100 turns, so one that never appears means
  // unreachable ends or gaps.
  EXPECT_EQ(seen.size(), 30u);
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-3), 0);

  SetRandSeed(99);
  const int32_t first = Random(1000), second = Random(1000);
  SetRandSeed(99);
  EXPECT_EQ(Random(1000), first);
  EXPECT_EQ(Random(1000), second);
}
