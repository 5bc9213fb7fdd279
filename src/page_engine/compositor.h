#pragma once
// Composes one frame of a page transition from the frame being left and the page arriving.
// Every frame is a pure function of (from, to, p, seed): p = 0 is all `from`, p = 1 all `to`.
#include <cstdint>

#include "page_engine/frame.h"

namespace page_engine {

// revealTrans patterns 0..22; 23 asks the player for a fresh pick among them.
constexpr int kRevealPatternCount = 23;
constexpr int kRandomRevealPattern = 23;

// Draws revealTrans `pattern` (0..22) at progress p into `out`; `seed` fixes the order of the
// random patterns. `from` and `to` must have the same size and must not be `out`.
// Throws std::invalid_argument for a pattern outside 0..22 or frames of different sizes.
void ComposeReveal(int pattern, const Frame& from, const Frame& to, double p, uint32_t seed, Frame& out);

// The fade: every channel out = from (1 - p) + to p, as (from (256 - a) + to a + 128) >> 8
// with the weight a = round(256 p). Same preconditions as ComposeReveal.
void ComposeBlend(const Frame& from, const Frame& to, double p, Frame& out);

// The blend weight a of ComposeBlend for progress p (0..256).
int BlendWeight(double p);

}  // namespace page_engine
