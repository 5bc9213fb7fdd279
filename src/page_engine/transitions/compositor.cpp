/*
 * Composes transition frames by checking the inputs, clamping progress and limiting the area, then
 * handing the pixels to a pattern's function or to PixelWriter. The overloads taking a Frame size
 * the output themselves, while those taking a PixelSink write into a buffer the caller has already
 * sized. RevealChanges and BlendChanges draw nothing: they name the rectangles to compose again
 * between two steps. No state is kept between calls, and input that fails a check here throws
 * before a pixel is written.
 */
#include "page_engine/transitions/compositor.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "page_engine/pixels/cache_size.h"
#include "page_engine/pixels/pixel_writer.h"
#include "page_engine/transitions/transition_patterns.h"

namespace page_engine {

namespace {

// NaN counts as the start, anything past the ends as the end it passed.
double ClampProgress(double p) {
  // Comparisons with NaN are false, so the negated test catches it; `p <= 0` would let NaN fall
  // through to the next line and come out as 1.
  if (!(p > 0)) return 0;
  return p < 1 ? p : 1;
}

void CheckInputs(const Frame& from, const Frame& to) {
  if (from.width != to.width || from.height != to.height)
    throw std::invalid_argument("transition frames differ in size");
  // Both factors are widened before multiplying, so a large frame can't overflow int. The exact
  // count matters because ComposeBlend runs over the pixel vectors as one block.
  if (from.pixels.size() != size_t(from.width) * size_t(from.height) || to.pixels.size() != from.pixels.size()) {
    throw std::invalid_argument("transition frame holds the wrong number of pixels");
  }
}

void PrepareOutput(const Frame& from, const Frame& to, Frame& out) {
  CheckInputs(from, to);
  // Checked before the resize below, which could otherwise change one of the inputs.
  if (&out == &from || &out == &to) throw std::invalid_argument("transition output must be a frame of its own");
  out.width = from.width;
  out.height = from.height;
  out.pixels.resize(from.pixels.size());
}

// `clip` cut to the frame, after checking that `out` is the frames' size.
PixelRect PrepareClip(const Frame& from, const Frame& to, const PixelSink& out, const PixelRect& clip) {
  CheckInputs(from, to);
  if (out.width != from.width || out.height != from.height) {
    throw std::invalid_argument("transition output differs in size");
  }
  if (out.pixels == from.pixels.data() || out.pixels == to.pixels.data()) {
    throw std::invalid_argument("transition output must be a frame of its own");
  }
  return Intersection(clip, PixelRect{0, 0, out.width, out.height});
}

// Callers look the pattern up before anything else, so an unknown number throws even when the
// frame or clip is empty.
const RevealPattern& PatternOrThrow(int pattern) {
  const RevealPattern* reveal = FindRevealPattern(pattern);
  if (!reveal) throw std::invalid_argument("no reveal pattern " + std::to_string(pattern));
  return *reveal;
}

// How much of the next row is fetched while a row is blended (in cache lines): the
// kernel fetches ahead only within its row, and the rows of a clip narrower than the frame lie apart.
constexpr size_t kNextRowPixels = 256;

// The rows of `clip` blended into `out`, the clip's top-left pixel, rows `stride` pixels apart.
void BlendRows(const Frame& from, const Frame& to, int weight, const PixelRect& clip, uint32_t* out, size_t stride) {
  const PixelWriter write(clip);
  const size_t count = size_t(clip.right - clip.left);
  for (int y = clip.top; y < clip.bottom; ++y, out += stride) {
    // The last row of the clip has no successor to fetch.
    if (y + 1 < clip.bottom) {
      // The bound counts pixels and the step is one cache line: with 16 pixels to a line, at most
      // 16 lines are fetched from each source.
      for (size_t ahead = 0; ahead < std::min(count, kNextRowPixels); ahead += kCacheLinePixels) {
        __builtin_prefetch(from.Row(y + 1) + clip.left + ahead);
        __builtin_prefetch(to.Row(y + 1) + clip.left + ahead);
      }
    }
    write.Blend(from.Row(y) + clip.left, to.Row(y) + clip.left, out, count, weight);
  }
}

}  // namespace

// Rounds to the nearest of 257 weights: 0.5 gives 128, and 0.001 gives 0.256, hence 0, which is
// still the old frame.
int BlendWeight(double p) { return int(std::lround(ClampProgress(p) * 256)); }

void ComposeReveal(int pattern, const Frame& from, const Frame& to, double p, uint32_t seed, Frame& out) {
  const RevealPattern& reveal = PatternOrThrow(pattern);
  PrepareOutput(from, to, out);
  if (out.Empty()) return;
  const PixelRect whole{0, 0, out.width, out.height};
  reveal.draw(from, to, ClampProgress(p), seed, whole, SinkOf(out), PixelWriter(whole));
}

void ComposeBlend(const Frame& from, const Frame& to, double p, Frame& out) {
  PrepareOutput(from, to, out);
  // The frame's rows lie end to end: one run.
  const PixelWriter write(PixelRect{0, 0, out.width, out.height});
  write.Blend(from.pixels.data(), to.pixels.data(), out.pixels.data(), out.pixels.size(), BlendWeight(p));
}

void ComposeReveal(int pattern, const Frame& from, const Frame& to, double p, uint32_t seed, const PixelSink& out,
                   const PixelRect& clip) {
  const RevealPattern& reveal = PatternOrThrow(pattern);
  const PixelRect cut = PrepareClip(from, to, out, clip);
  if (cut.Empty()) return;
  reveal.draw(from, to, ClampProgress(p), seed, cut, out, PixelWriter(cut));
}

void ComposeBlend(const Frame& from, const Frame& to, double p, const PixelSink& out, const PixelRect& clip) {
  const PixelRect cut = PrepareClip(from, to, out, clip);
  // BlendRows offsets the sources by the clip itself but expects `out` to point at the clip's
  // top-left pixel already.
  if (!cut.Empty()) BlendRows(from, to, BlendWeight(p), cut, out.Row(cut.top) + cut.left, out.stride);
}

void ComposeBlendBand(const Frame& from, const Frame& to, double p, const PixelRect& clip, const PixelSink& band) {
  CheckInputs(from, to);
  if (clip.Empty()) return;
  // The clip is refused rather than cut, because the band's row 0 and column 0 are tied to its
  // corner and cutting would shift the picture.
  if (Intersection(clip, PixelRect{0, 0, from.width, from.height}) != clip) {
    throw std::invalid_argument("the band lies outside the transition frames");
  }
  // The stride may exceed the width, so a band can lie inside a wider buffer.
  if (band.width != clip.right - clip.left || band.height != clip.bottom - clip.top ||
      band.stride < size_t(band.width)) {
    throw std::invalid_argument("the band buffer differs from its clip in size");
  }
  BlendRows(from, to, BlendWeight(p), clip, band.pixels, band.stride);
}

bool RevealIncrementally(int pattern, const Frame& from, const Frame& to, double before, double after, uint32_t seed,
                         const PixelSink& out) {
  const RevealPattern& reveal = PatternOrThrow(pattern);
  if (!reveal.increment) return false;
  // An empty frame has nothing to bring up to date, so it counts as done.
  if (PrepareClip(from, to, out, PixelRect{0, 0, out.width, out.height}).Empty()) return true;
  // `from` serves only the checks above: the pixels still old are already in `out`, and the new
  // ones come from `to`.
  return reveal.increment(to, ClampProgress(before), ClampProgress(after), seed, out);
}

std::vector<PixelRect> RevealChanges(int pattern, int width, int height, double before, double after, uint32_t seed) {
  const RevealPattern& reveal = PatternOrThrow(pattern);
  if (width <= 0 || height <= 0) return {};
  before = ClampProgress(before);
  after = ClampProgress(after);
  // Going back turns new pixels old again, which the patterns' change functions aren't asked to
  // describe; they get before < after only.
  if (after < before) return {PixelRect{0, 0, width, height}};
  // Compared after clamping, so a step from 1.2 to 1.5 changes nothing.
  if (after == before) return {};
  return reveal.changes(width, height, before, after, seed);
}

std::vector<PixelRect> BlendChanges(int width, int height, double before, double after) {
  // Equal weights give equal frames: 0.5 and 0.501 both round to 128, so that step needs no
  // redraw. The order of the two doesn't matter here.
  if (width <= 0 || height <= 0 || BlendWeight(before) == BlendWeight(after)) return {};
  return {PixelRect{0, 0, width, height}};
}

}  // namespace page_engine
