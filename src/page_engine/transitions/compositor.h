#pragma once
// Composes one frame of a page transition from the frame being left and the page arriving.
// Every frame is a pure function of (from, to, p, seed): p = 0 is all `from`, p = 1 all `to`.
// A frame can also be brought up to date from the one before it: every pattern is monotone (a
// pixel once new stays new), so only the rectangles its geometry names between the two steps
// are composed again, and the result is bit for bit the frame composed whole.
#include <cstdint>
#include <vector>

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

// The same frames drawn only within `clip` (cut to the frame) of `out`, which is the size of
// `from` and `to` and may lie in a larger buffer; the pixels outside `clip` are left alone.
// Throws std::invalid_argument as above, and for an `out` of another size.
void ComposeReveal(int pattern, const Frame& from, const Frame& to, double p, uint32_t seed, const PixelSink& out,
                   const PixelRect& clip);
void ComposeBlend(const Frame& from, const Frame& to, double p, const PixelSink& out, const PixelRect& clip);
// The fade's frame within `clip` (inside the frame) into `band`, a buffer of the clip's size whose
// row 0 and column 0 are the clip's top row and left column: the frame passed on without a frame
// of its own. Throws std::invalid_argument as above, and for a band or clip that does not fit.
void ComposeBlendBand(const Frame& from, const Frame& to, double p, const PixelRect& clip, const PixelSink& band);

// Brings `out` (the size of `to`), which holds the frame of `pattern` at `before`, to the frame at
// `after` by writing only the pixels that turn new, for a pattern whose changes are too scattered
// for rectangles to spare work (the random dissolve). False, with nothing written, for the other
// patterns and wherever composing the changes costs less: compose the RevealChanges then.
// Throws std::invalid_argument for a pattern outside 0..22 or frames of different sizes.
bool RevealIncrementally(int pattern, const Frame& from, const Frame& to, double before, double after, uint32_t seed,
                         const PixelSink& out);

// The rectangles of a width x height frame outside which the frame of `pattern` at progress
// `after` equals the one at `before`: drawing just them over the frame at `before` makes the
// frame at `after`. Empty when nothing changes; the whole frame when `after` < `before`.
// Throws std::invalid_argument for a pattern outside 0..22.
std::vector<PixelRect> RevealChanges(int pattern, int width, int height, double before, double after, uint32_t seed);
std::vector<PixelRect> BlendChanges(int width, int height, double before, double after);

}  // namespace page_engine
