/*
 * Maps a transition number to the functions that paint it, through one constant table whose
 * position is the number. An entry pairs a draw function, which composes a clip at a given
 * progress, with a changes function that gives the rectangles differing between two progress
 * values, so the two must describe the same geometry. Wipes, splits and blinds share one pair of
 * templates, instantiated with an axis and a mask function, and strips share another, instantiated
 * with a starting corner. Only the random dissolve sets an increment function; elsewhere it stays
 * null, so a caller has to test it before calling.
 */
#include "page_engine/transitions/transition_patterns.h"

#include "page_engine/transitions/transition_pattern_functions.h"

namespace page_engine {

namespace {

// Indexed by revealTrans transition number.
const RevealPattern kPatterns[] = {
    {.name = "box in", .draw = DrawBoxIn, .changes = BoxInChanges},
    {.name = "box out", .draw = DrawBoxOut, .changes = BoxOutChanges},
    {.name = "circle in", .draw = DrawCircleIn, .changes = CircleInChanges},
    {.name = "circle out", .draw = DrawCircleOut, .changes = CircleOutChanges},
    {.name = "wipe up",
     .draw = DrawAxisPattern<Axis::Rows, FromFarEnd>,
     .changes = AxisPatternChanges<Axis::Rows, FromFarEnd>},
    {.name = "wipe down",
     .draw = DrawAxisPattern<Axis::Rows, FromNearEnd>,
     .changes = AxisPatternChanges<Axis::Rows, FromNearEnd>},
    {.name = "wipe right",
     .draw = DrawAxisPattern<Axis::Columns, FromNearEnd>,
     .changes = AxisPatternChanges<Axis::Columns, FromNearEnd>},
    {.name = "wipe left",
     .draw = DrawAxisPattern<Axis::Columns, FromFarEnd>,
     .changes = AxisPatternChanges<Axis::Columns, FromFarEnd>},
    {.name = "vertical blinds",
     .draw = DrawAxisPattern<Axis::Columns, Bands>,
     .changes = AxisPatternChanges<Axis::Columns, Bands>},
    {.name = "horizontal blinds",
     .draw = DrawAxisPattern<Axis::Rows, Bands>,
     .changes = AxisPatternChanges<Axis::Rows, Bands>},
    {.name = "checkerboard across", .draw = DrawCheckerboardAcross, .changes = CheckerboardAcrossChanges},
    {.name = "checkerboard down", .draw = DrawCheckerboardDown, .changes = CheckerboardDownChanges},
    {.name = "random dissolve",
     .draw = DrawRandomDissolve,
     .changes = RandomDissolveChanges,
     .increment = RevealRandomDissolve},
    {.name = "split vertical in",
     .draw = DrawAxisPattern<Axis::Columns, FromBothEnds>,
     .changes = AxisPatternChanges<Axis::Columns, FromBothEnds>},
    {.name = "split vertical out",
     .draw = DrawAxisPattern<Axis::Columns, FromTheMiddle>,
     .changes = AxisPatternChanges<Axis::Columns, FromTheMiddle>},
    {.name = "split horizontal in",
     .draw = DrawAxisPattern<Axis::Rows, FromBothEnds>,
     .changes = AxisPatternChanges<Axis::Rows, FromBothEnds>},
    {.name = "split horizontal out",
     .draw = DrawAxisPattern<Axis::Rows, FromTheMiddle>,
     .changes = AxisPatternChanges<Axis::Rows, FromTheMiddle>},
    {.name = "strips left down",
     .draw = DrawStripsPattern<StripsStart::TopRight>,
     .changes = StripsPatternChanges<StripsStart::TopRight>},
    {.name = "strips left up",
     .draw = DrawStripsPattern<StripsStart::BottomRight>,
     .changes = StripsPatternChanges<StripsStart::BottomRight>},
    {.name = "strips right down",
     .draw = DrawStripsPattern<StripsStart::TopLeft>,
     .changes = StripsPatternChanges<StripsStart::TopLeft>},
    {.name = "strips right up",
     .draw = DrawStripsPattern<StripsStart::BottomLeft>,
     .changes = StripsPatternChanges<StripsStart::BottomLeft>},
    {.name = "random bars horizontal", .draw = DrawRandomBarsHorizontal, .changes = RandomBarsHorizontalChanges},
    {.name = "random bars vertical", .draw = DrawRandomBarsVertical, .changes = RandomBarsVerticalChanges},
};

// Cast to int so that the bounds test on a signed number compares like with like; sizeof alone
// gives an unsigned type.
constexpr int kPatternCount = int(sizeof(kPatterns) / sizeof(kPatterns[0]));
// Catches an entry added or dropped, but not two entries swapped: the order of the table has to be
// kept by hand, since the name plays no part in the lookup.
static_assert(kPatternCount == 23, "revealTrans has 23 patterns");

}  // namespace

const RevealPattern* FindRevealPattern(int n) {
  // With 23 entries, 0 and 22 pass while -1 and 23 give null.
  if (n < 0 || n >= kPatternCount) return nullptr;
  // Points into the static table, so the caller must not free it and may keep it.
  return &kPatterns[n];
}

}  // namespace page_engine
