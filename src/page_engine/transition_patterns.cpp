/*
 * Looks up the name and draw function of a transition by its number. A row's position is its
 * number, so the order of the rows carries meaning: a swap would play the wrong pattern, and the
 * count check below would not notice.
 */
#include "page_engine/transition_patterns.h"

#include "page_engine/transition_pattern_functions.h"

namespace page_engine {

namespace {

// Indexed by revealTrans transition number.
const RevealPattern kPatterns[] = {
    {"box in", DrawBoxIn},
    {"box out", DrawBoxOut},
    {"circle in", DrawCircleIn},
    {"circle out", DrawCircleOut},
    {"wipe up", DrawWipeUp},
    {"wipe down", DrawWipeDown},
    {"wipe right", DrawWipeRight},
    {"wipe left", DrawWipeLeft},
    {"vertical blinds", DrawVerticalBlinds},
    {"horizontal blinds", DrawHorizontalBlinds},
    {"checkerboard across", DrawCheckerboardAcross},
    {"checkerboard down", DrawCheckerboardDown},
    {"random dissolve", DrawRandomDissolve},
    {"split vertical in", DrawSplitVerticalIn},
    {"split vertical out", DrawSplitVerticalOut},
    {"split horizontal in", DrawSplitHorizontalIn},
    {"split horizontal out", DrawSplitHorizontalOut},
    {"strips left down", DrawStripsLeftDown},
    {"strips left up", DrawStripsLeftUp},
    {"strips right down", DrawStripsRightDown},
    {"strips right up", DrawStripsRightUp},
    {"random bars horizontal", DrawRandomBarsHorizontal},
    {"random bars vertical", DrawRandomBarsVertical},
};

constexpr int kPatternCount = int(sizeof(kPatterns) / sizeof(kPatterns[0]));
static_assert(kPatternCount == 23, "revealTrans has 23 patterns");

}  // namespace

// Accepts 0 to 22 and gives null for the rest, so the result must be tested before use. The
// pointer leads into a constant table that lasts as long as the program.
const RevealPattern* FindRevealPattern(int n) {
  if (n < 0 || n >= kPatternCount) return nullptr;
  return &kPatterns[n];
}

}  // namespace page_engine
