#pragma once
// The revealTrans patterns 0..22 as a table of pure functions indexed by pattern number.
//
// Geometry, with W x H the frame and each pixel taken at its centre (x + 0.5, y + 0.5):
//   0 box in            new outside the centred box |dx| < (1-p)W/2 and |dy| < (1-p)H/2
//   1 box out           new inside the centred box |dx| < pW/2 and |dy| < pH/2
//   2 circle in         new where dx^2 + dy^2 >= ((1-p)R)^2, R half the diagonal
//   3 circle out        new where dx^2 + dy^2 < (pR)^2
//   4..7 wipes          up: yc >= (1-p)H, down: yc < pH, right: xc < pW, left: xc >= (1-p)W
//   8, 9 blinds         10 bands of b = W/10 (H/10): (xc mod b) < pb
//   10 checker across   12 x 10 squares of s = W/12 by H/10; each row of squares repeats every two
//                       squares, odd rows shifted by one square (half the repeat); new where
//                       ((xc + shift) mod 2s) < 2ps, so midway shows an exact checkerboard
//   11 checker down     the same transposed: odd columns shifted, squares fill top to bottom
//   12 random dissolve  new where the pixel's rank in a seeded order of all W H pixels < pWH
//   13..16 splits       vertical in: |dx| >= (1-p)W/2, out: |dx| < pW/2; horizontal alike with dy, H
//   17..20 strips       kStripCells x kStripCells cells, new where i + j < p(2k - 1); i counts cells
//                       from the right (17, 18) or left (19, 20), j from the top (17, 19) or bottom
//   21, 22 random bars  whole rows (21) or columns (22) in a seeded order: rank < pH (pW)
// Cell and band indices use exact integer arithmetic on the pixel centre, e.g. the cell column of
// x among k is ((2x + 1) k) / (2W).
#include <cstdint>
#include <vector>

#include "page_engine/frame.h"
#include "page_engine/transitions/compositor_rows.h"

namespace page_engine {

constexpr int kBlindBands = 10;
constexpr int kCheckerColumns = 12;
constexpr int kCheckerRows = 10;
constexpr int kStripCells = 16;

// Writes the pixels within `clip` of `out` (sized like `from` and `to`; `clip` lies inside it)
// for progress p in [0, 1], through `write`, chosen for that clip.
using RevealPatternFunction = void (*)(const Frame& from, const Frame& to, double p, uint32_t seed,
                                       const PixelRect& clip, const PixelSink& out, const PixelWriter& write);

// The rectangles of a width x height frame outside which the frame at progress `after` is the
// same as the one at `before` (0 <= before <= after <= 1), from the pattern's geometry: every
// pattern is monotone (a pixel once new stays new), so they hold the pixels turning new.
using RevealChangesFunction = std::vector<PixelRect> (*)(int width, int height, double before, double after,
                                                         uint32_t seed);

// Brings `out`, holding the frame at `before`, to the frame at `after` by writing only the pixels
// that turn new; false, with nothing written, where composing the changes costs less.
using RevealIncrementFunction = bool (*)(const Frame& to, double before, double after, uint32_t seed,
                                         const PixelSink& out);

struct RevealPattern {
  const char* name;
  RevealPatternFunction draw;
  RevealChangesFunction changes;
  // Only for a pattern whose changes are too scattered for rectangles to spare work.
  RevealIncrementFunction increment = nullptr;
};

// Pattern n (0..22), or nullptr outside that range.
const RevealPattern* FindRevealPattern(int n);

}  // namespace page_engine
