#pragma once
// The seeded order in which the random dissolve reveals the pixels of a W x H frame.
//
// Rather than a permutation of every pixel, the order is built from three small seeded draws: a
// permutation Q of the columns, a permutation R of the rows and a random rotation of each row.
// Pixel (x, y) sits in rotated column c = (x + rotation[y]) mod W and has rank Q[c] H + R[y], a
// bijection onto 0..WH-1. Each block of H ranks reveals one pixel in every row, at positions
// unrelated from row to row, so the picture dissolves evenly; a frame costs one column mask and a
// per-pixel select, and the order needs memory for W + 2H numbers only.
#include <cstdint>
#include <vector>

#include "page_engine/frame.h"
#include "page_engine/transitions/compositor_rows.h"

namespace page_engine {

class DissolveOrder {
 public:
  DissolveOrder(int width, int height, uint32_t seed);

  uint32_t Rank(int x, int y) const;

  // Within `clip`: `to` where Rank(x, y) < p W H, `from` elsewhere (all frames width x height).
  void Compose(const Frame& from, const Frame& to, double p, const PixelRect& clip, const PixelSink& out,
               const PixelWriter& write) const;

  // Brings `out`, which holds the frame at `before`, to the frame at `after` by writing only the
  // pixels that turn new, row by row: a frame step of a 3 s dissolve turns about W / 180 pixels of
  // each row, where composing the frame would write all of them. False, with nothing written,
  // when `after` < `before` or the step turns so many that composing costs less.
  bool Reveal(const Frame& to, double before, double after, const PixelSink& out) const;

 private:
  int width_;
  int height_;
  std::vector<uint32_t> columnRank_;
  std::vector<uint32_t> rowRank_;
  std::vector<uint32_t> rotation_;
};

// How many of `count` ranked items have a rank below p count.
uint32_t RevealedCount(double p, uint32_t count);

}  // namespace page_engine
