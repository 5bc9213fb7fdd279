#include "page_engine/transitions/transition_patterns.h"

#include "page_engine/transitions/transition_pattern_functions.h"

namespace page_engine {

namespace {

// Indexed by revealTrans transition number.
const RevealPattern kPatterns[] = {
    {"box in", DrawBoxIn, BoxInChanges},
    {"box out", DrawBoxOut, BoxOutChanges},
    {"circle in", DrawCircleIn, CircleInChanges},
    {"circle out", DrawCircleOut, CircleOutChanges},
    {"wipe up", DrawWipeUp, WipeUpChanges},
    {"wipe down", DrawWipeDown, WipeDownChanges},
    {"wipe right", DrawWipeRight, WipeRightChanges},
    {"wipe left", DrawWipeLeft, WipeLeftChanges},
    {"vertical blinds", DrawVerticalBlinds, VerticalBlindsChanges},
    {"horizontal blinds", DrawHorizontalBlinds, HorizontalBlindsChanges},
    {"checkerboard across", DrawCheckerboardAcross, CheckerboardAcrossChanges},
    {"checkerboard down", DrawCheckerboardDown, CheckerboardDownChanges},
    {"random dissolve", DrawRandomDissolve, RandomDissolveChanges, RevealRandomDissolve},
    {"split vertical in", DrawSplitVerticalIn, SplitVerticalInChanges},
    {"split vertical out", DrawSplitVerticalOut, SplitVerticalOutChanges},
    {"split horizontal in", DrawSplitHorizontalIn, SplitHorizontalInChanges},
    {"split horizontal out", DrawSplitHorizontalOut, SplitHorizontalOutChanges},
    {"strips left down", DrawStripsLeftDown, StripsLeftDownChanges},
    {"strips left up", DrawStripsLeftUp, StripsLeftUpChanges},
    {"strips right down", DrawStripsRightDown, StripsRightDownChanges},
    {"strips right up", DrawStripsRightUp, StripsRightUpChanges},
    {"random bars horizontal", DrawRandomBarsHorizontal, RandomBarsHorizontalChanges},
    {"random bars vertical", DrawRandomBarsVertical, RandomBarsVerticalChanges},
};

constexpr int kPatternCount = int(sizeof(kPatterns) / sizeof(kPatterns[0]));
static_assert(kPatternCount == 23, "revealTrans has 23 patterns");

}  // namespace

const RevealPattern* FindRevealPattern(int n) {
  if (n < 0 || n >= kPatternCount) return nullptr;
  return &kPatterns[n];
}

}  // namespace page_engine
