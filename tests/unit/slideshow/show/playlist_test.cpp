// The playlist of photo numbers and its shuffle.
#include <gtest/gtest.h>

#include <algorithm>

#include "slideshow/show/playlist.h"
#include "slideshow/show/pseudo_random.h"

using namespace slideshow;

namespace {

uint32_t FixedClock() { return 0x5EED1234u; }

}  // namespace

TEST(ShuffleStrings, PermutesInPlaceFromAFreshSeed) {
  SetClockSeedSource(FixedClock);
  Playlist list = FreshPlaylist(9);
  ShuffleStrings(list);
  Playlist sorted = list;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, FreshPlaylist(9));
  EXPECT_NE(list, FreshPlaylist(9));

  // Re-seeded from the clock every time: the same clock gives the same order.
  SetRandSeed(7);
  Playlist again = FreshPlaylist(9);
  ShuffleStrings(again);
  EXPECT_EQ(again, list);

  Playlist empty;
  ShuffleStrings(empty);
  EXPECT_TRUE(empty.empty());
  SetClockSeedSource(nullptr);
}
