// The Page-Exit meta element a slide page carries for each effect.
#include <gtest/gtest.h>

#include <string>

#include "slideshow/show/pseudo_random.h"
#include "slideshow/show/transition_meta.h"

using namespace slideshow;

namespace {

// One table row: the effect goes in, and the complete element must come back character for
// character.
struct MetaCase {
  int32_t effect;
  const char* meta;
};

}  // namespace

// Effect 23 is the one row that switches to blendTrans; its neighbours 22 and 25, and even
// negative numbers, are printed as they are. Effect 24 has no row because its result depends on
// the generator. The lowest 32-bit value is written as a subtraction because 2147483648 does not
// fit an int literal before the minus is applied.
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
  // The fixed seed makes the count identical on every run.
  SetRandSeed(20261216u);
  const std::string enginePick = "<meta http-equiv=Page-Exit content=revealTrans(Duration=3,transition=23)>";
  const std::string fade = "<meta http-equiv=Page-Exit content=blendTrans(Duration=3)>";
  const int draws = 23000;
  int picks = 0;
  for (int i = 0; i < draws; ++i) {
    const std::string meta = ChooseTransitionMeta(24);
    ASSERT_TRUE(meta == enginePick || meta == fade) << meta;
    // The comparison adds 1 for a pick and 0 for a fade.
    picks += meta == enginePick;
  }
  // Expected 22000 with a standard deviation of about 31: a wide bound, never flaky.
  EXPECT_GT(picks, 21800);
  // 23000 * 22 / 23 = 22000, and the bounds lie 200 away on either side, more than six standard
  // deviations.
  EXPECT_LT(picks, 22200);
}
