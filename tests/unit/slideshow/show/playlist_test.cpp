// The playlist of photo numbers and its shuffle.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "slideshow/show/playlist.h"
#include "slideshow/show/pseudo_random.h"

using namespace slideshow;

namespace {

uint32_t FixedClock() { return 0x5EED1234u; }

// A clock that reads differently at every re-seeding, spread over the whole seed range.
uint32_t clockTicks = 0;
uint32_t SteppingClock() { return ++clockTicks * 2654435761u; }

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

// n swaps of two entries drawn at random: over many seeds, each order of two and of three entries
// comes up as often as it does among all the n (a, b) draws taken one by one.
TEST(ShuffleStrings, OrdersComeUpAsOftenAsTheSwapsGiveThem) {
  constexpr int kShuffles = 30000;
  SetClockSeedSource(SteppingClock);
  for (int n : {2, 3}) {
    std::map<Playlist, double> share;
    const std::function<void(Playlist, int, double)> swaps = [&](Playlist list, int left, double weight) {
      if (left == 0) {
        share[list] += weight;
        return;
      }
      for (int a = 0; a < n; ++a) {
        for (int b = 0; b < n; ++b) {
          Playlist next = list;
          std::swap(next[size_t(a)], next[size_t(b)]);
          swaps(next, left - 1, weight / (n * n));
        }
      }
    };
    swaps(FreshPlaylist(n), n, 1.0);
    std::map<Playlist, int> seen;
    for (int i = 0; i < kShuffles; ++i) {
      Playlist list = FreshPlaylist(n);
      ShuffleStrings(list);
      ++seen[list];
    }
    EXPECT_EQ(seen.size(), share.size()) << n << " entries";
    for (const auto& [order, expected] : share) {
      EXPECT_NEAR(seen[order] / double(kShuffles), expected, 0.1 * expected) << n << " entries, " << order[0];
    }
  }
  SetClockSeedSource(nullptr);
}
