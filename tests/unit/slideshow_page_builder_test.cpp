// The page builder: meta elements, the two page texts, the fit test and the generator.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "slideshow/fit_test.h"
#include "slideshow/page_text.h"
#include "slideshow/playlist.h"
#include "slideshow/pseudo_random.h"
#include "slideshow/transition_meta.h"

using namespace slideshow;

namespace {

// A constant reading makes every re-seeding from the clock start the same sequence.
uint32_t FixedClock() { return 0x5EED1234u; }

// A clock that reads differently at every re-seeding, spread over the whole seed range.
uint32_t clockTicks = 0;
// The unsigned product wraps modulo 2^32, and because the factor is odd, different tick counts
// give different seeds until the counter itself wraps.
uint32_t SteppingClock() { return ++clockTicks * 2654435761u; }

// Pairs an effect with the exact element text expected for it.
struct MetaCase {
  int32_t effect;
  const char* meta;
};

}  // namespace

// Only the fixed answers are tabulated. Effect 24 draws from the generator, so the next test
// counts its outcomes instead.
TEST(TransitionMeta, NamesTheEffectUnchangedExceptFadeAndRandom) {
  const MetaCase cases[] = {
      {0, "<meta http-equiv=Page-Exit content=revealTrans(Duration=3,transition=0)>"},
      {7, "<meta http-equiv=Page-Exit content=revealTrans(Duration=3,transition=7)>"},
      {22, "<meta http-equiv=Page-Exit content=revealTrans(Duration=3,transition=22)>"},
      {23, "<meta http-equiv=Page-Exit content=blendTrans(Duration=3)>"},
      {25, "<meta http-equiv=Page-Exit content=revealTrans(Duration=3,transition=25)>"},
      {30, "<meta http-equiv=Page-Exit content=revealTrans(Duration=3,transition=30)>"},
      {-1, "<meta http-equiv=Page-Exit content=revealTrans(Duration=3,transition=-1)>"},
      {-2147483647 - 1, "<meta http-equiv=Page-Exit content=revealTrans(Duration=3,transition=-2147483648)>"},
  };
  for (const MetaCase& c : cases) EXPECT_EQ(ChooseTransitionMeta(c.effect), c.meta) << "effect " << c.effect;
}

TEST(TransitionMeta, RandomGivesTheEnginesPickAboutTwentyTwoTimesInTwentyThree) {
  // With the seed fixed, the count below cannot vary between runs.
  SetRandSeed(20261216u);
  const std::string enginePick = "<meta http-equiv=Page-Exit content=revealTrans(Duration=3,transition=23)>";
  const std::string fade = "<meta http-equiv=Page-Exit content=blendTrans(Duration=3)>";
  const int draws = 23000;
  int picks = 0;
  for (int i = 0; i < draws; ++i) {
    const std::string meta = ChooseTransitionMeta(24);
    ASSERT_TRUE(meta == enginePick || meta == fade) << meta;
    picks += meta == enginePick;
  }
  // Expected 22000 with a standard deviation of about 31: a wide bound, never flaky.
  EXPECT_GT(picks, 21800);
  EXPECT_LT(picks, 22200);
}

// The placeholder "<m>" shows that the meta text is inserted unchanged between the head tags.
TEST(PageText, BlankPageIsTheExactLine) {
  EXPECT_EQ(BuildBlankPage("<m>"),
            "<html><head><m></head><body oncontextmenu=\"return false;\" "
            "style=\"margin-top:0;margin-left:0;margin-bottom:0;margin-right:0\" bgcolor=\"#000000\">"
            "</body></html>");
}

// The table is one pixel larger than the window each way (1025 x 769 for 1024 x 768), while its
// cell has the window's exact size. The page is spelled out piece by piece so that a difference in
// any number, quote or space fails the comparison.
TEST(PageText, SlidePageIsTheConcatenationOfItsPieces) {
  const std::string meta = ChooseTransitionMeta(7);
  const std::string path = "C:\\users\\me\\Temp\\ins1A2B.jpg";
  const std::string pieces[] = {
      "<html><head>",
      meta,
      "</head><body oncontextmenu=\"return false;\" "
      "style=\"margin-top:0;margin-left:0;margin-bottom:0;margin-right:0\" bgcolor=\"#000000\">"
      "<table cellspacing=\"0\" cellpadding=\"0\" border=\"0\" width=\"",
      "1025",
      "\" height=\"",
      "769",
      "\" style=\"overflow:hidden\"><tr><td width=\"",
      "1024",
      "\" height=\"",
      "768",
      "\" style=\"overflow:hidden\"><div align=\"center\" style=\"overflow:hidden\">",
      "<img src=\"",
      path,
      "\" ",
      "width=\"100%\"",
      "></div></td></tr></table></body></html>",
  };
  std::string expected;
  for (const std::string& piece : pieces) expected += piece;
  const std::string page = BuildSlidePage(meta, 1024, 768, path, SizeAttribute::Width);
  EXPECT_EQ(page, expected);
  // The whole page has to stay on a single line.
  EXPECT_EQ(page.find_first_of("\r\n"), std::string::npos);
  // For the other fit, the image's width attribute gives way to height, still at 100%.
  EXPECT_NE(
      BuildSlidePage(meta, 1024, 768, path, SizeAttribute::Height).find("<img src=\"" + path + "\" height=\"100%\">"),
      std::string::npos);
}

// The photo is scaled to the window's height, its new width is rounded, and Height is chosen only
// if that is strictly less than the window's width. For 756 x 768 in 1280 x 1024, 756 * 1024 / 768
// = 1008, which is below 1280, so Height. Equality gives Width.
TEST(FitTest, FillsTheHeightOnlyWhenTheScaledPhotoIsNarrower) {
  struct Case {
    int windowWidth, windowHeight, photoWidth, photoHeight;
    SizeAttribute expected;
  };
  // The three smallest windows pin the rounding: halves go to the even neighbour. Rounding 2.5 up
  // to 3 would turn the 3 x 5 case into Width.
  const Case cases[] = {
      {1024, 768, 1024, 768, SizeAttribute::Width},   // exact fit
      {1280, 1024, 1024, 768, SizeAttribute::Width},  // 1365 > 1280
      {1280, 1024, 756, 768, SizeAttribute::Height},  // 1008 < 1280
      {1024, 768, 756, 768, SizeAttribute::Height},   // 756 < 1024
      {1280, 1024, 36, 28, SizeAttribute::Width},     // 1317 > 1280
      {152, 112, 1024, 768, SizeAttribute::Height},   // preview: 149 < 152
      {3, 5, 1, 2, SizeAttribute::Height},            // 2.5 rounds to even 2 < 3
      {3, 7, 1, 2, SizeAttribute::Width},             // 3.5 rounds to even 4 >= 3
      {4, 7, 1, 2, SizeAttribute::Width},             // 4 is not less than 4
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseSizeAttribute(c.windowWidth, c.windowHeight, c.photoWidth, c.photoHeight), c.expected)
        << c.windowWidth << "x" << c.windowHeight << " photo " << c.photoWidth << "x" << c.photoHeight;
  }
}

TEST(PseudoRandom, StaysInRangeAndRepeatsForTheSameSeed) {
  SetRandSeed(1);
  std::set<int32_t> seen;
  for (int i = 0; i < 3000; ++i) {
    const int32_t value = Random(30);
    ASSERT_GE(value, 0);
    ASSERT_LT(value, 30);
    seen.insert(value);
  }
  // At about 100 expected draws per value, all 30 must have turned up.
  EXPECT_EQ(seen.size(), 30u);
  // A zero or negative range yields 0 rather than a division fault or a negative number.
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-3), 0);

  SetRandSeed(99);
  const int32_t first = Random(1000), second = Random(1000);
  // Seeding again with the same number rewinds the sequence, so both earlier draws must return in
  // the same order.
  SetRandSeed(99);
  EXPECT_EQ(Random(1000), first);
  EXPECT_EQ(Random(1000), second);
}

// Sorting the result back to the fresh list proves that no entry was lost or doubled. That the
// order changed at all depends on the fixed clock, since a shuffle may by chance give back the
// original order.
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
  // The generator was just set to another seed, so the orders can agree only if the shuffle
  // re-seeds from the clock itself.
  EXPECT_EQ(again, list);

  Playlist empty;
  ShuffleStrings(empty);
  EXPECT_TRUE(empty.empty());
  // The clock source is shared by the whole process, so the test's own clock must not stay behind
  // for later tests.
  SetClockSeedSource(nullptr);
}

// n swaps of two entries drawn at random: over many seeds, each order of two and of three entries
// comes up as often as it does among all the n (a, b) draws taken one by one.
TEST(ShuffleStrings, OrdersComeUpAsOftenAsTheSwapsGiveThem) {
  // For three entries the rarest orders have a share of 4/27, about 4444 of 30000 shuffles with a
  // standard deviation near 62. The 10% tolerance of about 444 is thus wide enough for chance, yet
  // an even share of 1/6 would miss it.
  constexpr int kShuffles = 30000;
  SetClockSeedSource(SteppingClock);
  for (int n : {2, 3}) {
    std::map<Playlist, double> share;
    // Walks every possible sequence of draws. Each level tries all n * n pairs and divides the
    // weight evenly among them; with no swaps left, the weight is added to the order reached. For
    // n = 3 that is 9 * 9 * 9 = 729 sequences of weight 1/729 each, so the shares sum to 1. It is
    // a std::function because the lambda has to call itself.
    const std::function<void(Playlist, int, double)> swaps = [&](Playlist list, int left, double weight) {
      if (left == 0) {
        share[list] += weight;
        return;
      }
      for (int a = 0; a < n; ++a) {
        for (int b = 0; b < n; ++b) {
          // Each pair starts from its own copy, so one branch's swap does not leak into the next.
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
    // Both sides must reach the same number of orders: two for two entries, six for three.
    EXPECT_EQ(seen.size(), share.size()) << n << " entries";
    for (const auto& [order, expected] : share) {
      // An order that never came up reads as 0 here and fails the tolerance.
      EXPECT_NEAR(seen[order] / double(kShuffles), expected, 0.1 * expected) << n << " entries, " << order[0];
    }
  }
  SetClockSeedSource(nullptr);
}
