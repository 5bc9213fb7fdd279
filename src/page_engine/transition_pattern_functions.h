/*
 * Declares the pattern functions under one signature, so that a single table can hold them all:
 * two frames to mix, the progress `p`, a seed and the frame to write. A pattern with no use for
 * the seed still takes it, to keep that signature.
 */
#pragma once
// The pattern functions behind the table of transition_patterns.cpp, one group a source file.
#include <cstdint>

#include "page_engine/frame.h"

namespace page_engine {

// The centre of pixel i along an axis: every pattern decides a pixel by where its centre lies.
constexpr double Centre(int i) { return i + 0.5; }

// transition_patterns_shapes.cpp
void DrawBoxIn(const Frame& from, const Frame& to, double p, uint32_t seed, Frame& out);
void DrawBoxOut(const Frame& from, const Frame& to, double p, uint32_t seed, Frame& out);
void DrawCircleIn(const Frame& from, const Frame& to, double p, uint32_t seed, Frame& out);
void DrawCircleOut(const Frame& from, const Frame& to, double p, uint32_t seed, Frame& out);

// transition_patterns_edges.cpp
void DrawWipeUp(const Frame& from, const Frame& to, double p, uint32_t seed, Frame& out);
// Wipes are named for the way their edge travels: this one starts at the top row.
void DrawWipeDown(const Frame& from, const Frame& to, double p, uint32_t seed, Frame& out);
void DrawWipeRight(const Frame& from, const Frame& to, double p, uint32_t seed, Frame& out);
void DrawWipeLeft(const Frame& from, const Frame& to, double p, uint32_t seed, Frame& out);
// The bands are runs of columns here, and runs of rows in the horizontal blinds.
void DrawVerticalBlinds(const Frame& from, const Frame& to, double p, uint32_t seed, Frame& out);
void DrawHorizontalBlinds(const Frame& from, const Frame& to, double p, uint32_t seed, Frame& out);
// "Vertical" is the direction of the two edges, which move in from the left and right sides; the
// "out" form opens from the middle column.
void DrawSplitVerticalIn(const Frame& from, const Frame& to, double p, uint32_t seed, Frame& out);
void DrawSplitVerticalOut(const Frame& from, const Frame& to, double p, uint32_t seed, Frame& out);
void DrawSplitHorizontalIn(const Frame& from, const Frame& to, double p, uint32_t seed, Frame& out);
void DrawSplitHorizontalOut(const Frame& from, const Frame& to, double p, uint32_t seed, Frame& out);

// transition_patterns_grid.cpp
void DrawCheckerboardAcross(const Frame& from, const Frame& to, double p, uint32_t seed, Frame& out);
// Squares fill downwards with the odd columns half a period behind, so at `p` 0.5 alternate
// squares are complete and the others have yet to begin.
void DrawCheckerboardDown(const Frame& from, const Frame& to, double p, uint32_t seed, Frame& out);
// The strips are also named for their travel: this staircase starts in the top right corner and
// moves left and down.
void DrawStripsLeftDown(const Frame& from, const Frame& to, double p, uint32_t seed, Frame& out);
void DrawStripsLeftUp(const Frame& from, const Frame& to, double p, uint32_t seed, Frame& out);
void DrawStripsRightDown(const Frame& from, const Frame& to, double p, uint32_t seed, Frame& out);
// Starts in the bottom left corner.
void DrawStripsRightUp(const Frame& from, const Frame& to, double p, uint32_t seed, Frame& out);

// transition_patterns_random.cpp
void DrawRandomDissolve(const Frame& from, const Frame& to, double p, uint32_t seed, Frame& out);
void DrawRandomBarsHorizontal(const Frame& from, const Frame& to, double p, uint32_t seed, Frame& out);
void DrawRandomBarsVertical(const Frame& from, const Frame& to, double p, uint32_t seed, Frame& out);

}  // namespace page_engine
