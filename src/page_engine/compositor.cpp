/*
 * Checks the two frames, sizes the output to match, then hands the pixels to the pattern's draw
 * function or to the blend kernel. Progress is clamped on both routes.
 */
#include "page_engine/compositor.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "page_engine/pixel_kernels.h"
#include "page_engine/transition_patterns.h"

namespace page_engine {

namespace {

// NaN counts as the start, anything past the ends as the end it passed.
double ClampProgress(double p) {
  // The negated test is what catches NaN: any comparison with NaN is false, so p <= 0 would let it
  // through.
  if (!(p > 0)) return 0;
  return p < 1 ? p : 1;
}

void PrepareOutput(const Frame& from, const Frame& to, Frame& out) {
  if (from.width != to.width || from.height != to.height) throw std::invalid_argument("transition frames differ in size");
  if (from.pixels.size() != size_t(from.width) * size_t(from.height) ||
      to.pixels.size() != from.pixels.size()) {
    throw std::invalid_argument("transition frame holds the wrong number of pixels");
  }
  // Checked before the first write to out, so a rejected call leaves its size and pixels as they
  // were.
  if (&out == &from || &out == &to) throw std::invalid_argument("transition output must be a frame of its own");
  out.width = from.width;
  out.height = from.height;
  out.pixels.resize(from.pixels.size());
}

}  // namespace

// Rounds to the nearest of 257 steps: 0.5 gives 128, and 0.001 gives 0.256, hence 0.
int BlendWeight(double p) { return int(std::lround(ClampProgress(p) * 256)); }

void ComposeReveal(int pattern, const Frame& from, const Frame& to, double p, uint32_t seed, Frame& out) {
  const RevealPattern* reveal = FindRevealPattern(pattern);
  if (!reveal) throw std::invalid_argument("no reveal pattern " + std::to_string(pattern));
  PrepareOutput(from, to, out);
  if (out.Empty()) return;
  reveal->draw(from, to, ClampProgress(p), seed, out);
}

void ComposeBlend(const Frame& from, const Frame& to, double p, Frame& out) {
  PrepareOutput(from, to, out);
  BestPixelKernels().blend(from.pixels.data(), to.pixels.data(), out.pixels.data(), out.pixels.size(), BlendWeight(p));
}

}  // namespace page_engine
