// Composing only what changed: for every pattern, size and sequence of steps, bringing a frame up
// to date through the changed rectangles gives bit for bit the frame composed whole.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "page_engine/pixels/pixel_writer.h"
#include "page_engine/transitions/compositor.h"

namespace page_engine {
namespace {

Frame RandomFrame(int w, int h, uint32_t seed) {
  Frame frame(w, h);
  std::mt19937 random(seed);
  for (uint32_t& v : frame.pixels) v = random() & 0x00FFFFFF;
  return frame;
}

constexpr int kFade = -1;  // beside the reveal patterns 0..22

std::string PatternName(int pattern) { return pattern == kFade ? "fade" : "pattern " + std::to_string(pattern); }

void ComposeWhole(int pattern, const Frame& from, const Frame& to, double p, Frame& out) {
  if (pattern == kFade) {
    ComposeBlend(from, to, p, out);
  } else {
    ComposeReveal(pattern, from, to, p, 99, out);
  }
}

std::vector<PixelRect> Changes(int pattern, int w, int h, double before, double after) {
  return pattern == kFade ? BlendChanges(w, h, before, after) : RevealChanges(pattern, w, h, before, after, 99);
}

void ComposePart(int pattern, const Frame& from, const Frame& to, double p, const PixelSink& out,
                 const PixelRect& clip) {
  if (pattern == kFade) {
    ComposeBlend(from, to, p, out, clip);
  } else {
    ComposeReveal(pattern, from, to, p, 99, out, clip);
  }
}

struct Size {
  int width, height;
};

// Odd sizes leave remainders after every band, square and cell; the larger ones have many pixels a
// band. Every sequence starts from the frame being left (p = 0, all of `from`).
const Size kSizes[] = {{1, 1}, {3, 2}, {13, 7}, {64, 48}, {161, 97}, {320, 180}};

const struct StepCase {
  const char* name;
  std::vector<double> steps;
} kStepCases[] = {
    {"even steps", {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0}},
    {"uneven steps", {0.013, 0.05, 0.051, 0.2, 0.37, 0.5, 0.5, 0.74, 0.98, 0.999, 1.0}},
    {"one jump", {1.0}},
    {"frame-sized steps", {1 / 180.0, 2 / 180.0, 3 / 180.0, 90 / 180.0, 91 / 180.0, 179 / 180.0, 1.0}},
};

// Brings `out`, which holds the frame of `pattern` at `before`, to the frame at `after`; `buffer`
// holds `out` and the margin around it.
using Step = std::function<void(int pattern, const Frame& from, const Frame& to, double before, double after,
                                const PixelSink& out, const std::vector<uint32_t>& buffer)>;

// Every step sequence of every pattern from `firstPattern` on, at every size, through `step`, the
// frame lying inside a larger buffer as the page lies in the window's back buffer: each frame is bit
// for bit the frame composed whole, and nothing outside it is written.
void ExpectStepsToComposeTheWholeFrames(int firstPattern, const Step& step) {
  for (const Size& size : kSizes) {
    const Frame from = RandomFrame(size.width, size.height, 1), to = RandomFrame(size.width, size.height, 2);
    for (int pattern = firstPattern; pattern < kRevealPatternCount; ++pattern) {
      for (const StepCase& steps : kStepCases) {
        const int stride = size.width + 5;
        std::vector<uint32_t> buffer(size_t(stride) * size_t(size.height + 2), 0xABCDEF);
        const PixelSink out{buffer.data() + stride + 3, size.width, size.height, size_t(stride)};
        for (int y = 0; y < size.height; ++y) std::copy_n(from.Row(y), size.width, out.Row(y));
        Frame whole;
        double before = 0;
        for (double after : steps.steps) {
          step(pattern, from, to, before, after, out, buffer);
          ComposeWhole(pattern, from, to, after, whole);
          for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
              ASSERT_EQ(out.Row(y)[x], whole.At(x, y))
                  << PatternName(pattern) << ", " << size.width << "x" << size.height << ", " << steps.name << ", p "
                  << before << " to " << after << ", pixel " << x << "," << y;
            }
          }
          before = after;
        }
        size_t untouched = 0;
        for (uint32_t v : buffer) untouched += v == 0xABCDEF;
        ASSERT_EQ(untouched, buffer.size() - size_t(size.width) * size_t(size.height))
            << PatternName(pattern) << " wrote outside its frame";
      }
    }
  }
}

void ComposeChanges(int pattern, const Frame& from, const Frame& to, double before, double after,
                    const PixelSink& out) {
  for (const PixelRect& rect : Changes(pattern, out.width, out.height, before, after)) {
    ComposePart(pattern, from, to, after, out, rect);
  }
}

TEST(CompositorChanges, ComposingTheChangesEqualsComposingTheWholeFrame) {
  ExpectStepsToComposeTheWholeFrames(kFade, [](int pattern, const Frame& from, const Frame& to, double before,
                                               double after, const PixelSink& out, const std::vector<uint32_t>&) {
    ComposeChanges(pattern, from, to, before, after, out);
  });
}

// Where a pattern writes the pixels turning new one by one (the dissolve), the frame it brings up
// to date is bit for bit the frame composed whole, at every size and step; the other patterns
// decline and leave the frame untouched. The steps of a running dissolve do go that way.
TEST(CompositorChanges, RevealingPixelByPixelEqualsComposingTheWholeFrame) {
  constexpr int kDissolve = 12;
  int dissolveSteps = 0;
  ExpectStepsToComposeTheWholeFrames(0, [&](int pattern, const Frame& from, const Frame& to, double before,
                                            double after, const PixelSink& out, const std::vector<uint32_t>& buffer) {
    const std::vector<uint32_t> held = buffer;
    if (RevealIncrementally(pattern, from, to, before, after, 99, out)) {
      EXPECT_EQ(pattern, kDissolve) << "only the dissolve writes pixel by pixel";
      ++dissolveSteps;
    } else {
      EXPECT_EQ(buffer, held) << PatternName(pattern) << " declined but wrote";
      ComposeChanges(pattern, from, to, before, after, out);
    }
  });
  EXPECT_GT(dissolveSteps, 100);
  // Going back, it declines: the whole frame is composed.
  const Frame from = RandomFrame(64, 48, 1), to = RandomFrame(64, 48, 2);
  Frame out = from;
  EXPECT_FALSE(RevealIncrementally(kDissolve, from, to, 0.5, 0.4, 99, SinkOf(out)));
  EXPECT_EQ(out.pixels, from.pixels);
}

// A frame too large for the cache is streamed past it and a band of its rows is stored plainly:
// both give the same bits, also where rows start anywhere in a cache line (the page lies in a
// larger buffer). The frame is just large enough for this processor's cache.
TEST(CompositorChanges, StreamingTheWholeFrameEqualsComposingItInPlainBands) {
  const int w = 1031, band = 64;
  const int h = int(StreamedClipPixels() / size_t(w)) + 1;
  const PixelRect whole{0, 0, w, h};
  ASSERT_TRUE(PixelWriter(whole).Streaming());
  ASSERT_FALSE(PixelWriter(PixelRect{0, 0, w, band}).Streaming());
  const Frame from = RandomFrame(w, h, 1), to = RandomFrame(w, h, 2);
  const int stride = w + 3;
  std::vector<uint32_t> streamed(size_t(stride) * size_t(h)), banded(streamed.size());
  const PixelSink streamedOut{streamed.data() + 1, w, h, size_t(stride)};
  const PixelSink bandedOut{banded.data() + 1, w, h, size_t(stride)};
  for (int pattern = kFade; pattern < kRevealPatternCount; ++pattern) {
    for (double p : {0.3, 0.77}) {
      ComposePart(pattern, from, to, p, streamedOut, whole);
      for (int top = 0; top < h; top += band) ComposePart(pattern, from, to, p, bandedOut, {0, top, w, top + band});
      ASSERT_EQ(streamed, banded) << PatternName(pattern) << " at " << p;
    }
  }
}

// A clip anywhere in the frame, one reaching past it included, gets exactly that part of the frame
// composed whole, and nothing around it is written: every left and every right edge, whole rows,
// parts of rows and single pixels.
TEST(CompositorChanges, AClipGetsThatPartOfTheWholeFrameAndNothingAroundIt) {
  const int w = 37, h = 23;
  const Frame from = RandomFrame(w, h, 5), to = RandomFrame(w, h, 6);
  std::vector<PixelRect> clips = {{5, 3, 6, 4}, {7, 5, 29, 18}, {0, 22, w, h}, {-4, -4, w + 4, h + 4}};
  for (int x = 0; x < w; ++x) {
    clips.push_back({x, 0, w, h});
    clips.push_back({0, 2, x + 1, h - 3});
  }
  constexpr uint32_t kUntouched = 0xABCDEF;
  for (int pattern = kFade; pattern < kRevealPatternCount; ++pattern) {
    for (double p : {0.2, 0.5, 0.83}) {
      Frame whole;
      ComposeWhole(pattern, from, to, p, whole);
      for (const PixelRect& clip : clips) {
        Frame out(w, h, kUntouched);
        ComposePart(pattern, from, to, p, SinkOf(out), clip);
        const PixelRect cut = Intersection(clip, PixelRect{0, 0, w, h});
        int wrong = 0;
        for (int y = 0; y < h; ++y) {
          for (int x = 0; x < w; ++x) {
            const bool inside = x >= cut.left && x < cut.right && y >= cut.top && y < cut.bottom;
            wrong += out.At(x, y) != (inside ? whole.At(x, y) : kUntouched);
          }
        }
        ASSERT_EQ(wrong, 0) << PatternName(pattern) << " at " << p << ", clip " << clip.left << "," << clip.top
                            << " to " << clip.right << "," << clip.bottom;
      }
    }
  }
}

// A fade band composed into a buffer of its own holds the frame composed whole, for clips
// anywhere in the frame, small ones and one large enough to be streamed, in a buffer whose rows
// are longer than the clip's.
TEST(CompositorChanges, AFadeBandInABufferOfItsOwnIsThatPartOfTheWholeFrame) {
  const int w = 1031, h = 1100;
  const Frame from = RandomFrame(w, h, 3), to = RandomFrame(w, h, 4);
  for (const PixelRect& clip : {PixelRect{0, 0, w, h}, PixelRect{5, 7, 6, 8}, PixelRect{3, 900, w - 1, 932},
                                PixelRect{17, 0, 1000, 1100}}) {
    for (double p : {0.0, 0.41, 1.0}) {
      Frame whole;
      ComposeBlend(from, to, p, whole);
      const int bandWidth = clip.right - clip.left, bandHeight = clip.bottom - clip.top;
      const size_t stride = size_t(bandWidth) + 5;
      std::vector<uint32_t> band(stride * size_t(bandHeight), 0xEEEEEE);
      ComposeBlendBand(from, to, p, clip, PixelSink{band.data(), bandWidth, bandHeight, stride});
      int wrong = 0;
      for (int y = clip.top; y < clip.bottom; ++y) {
        for (int x = clip.left; x < clip.right; ++x) {
          wrong += band[size_t(y - clip.top) * stride + size_t(x - clip.left)] != whole.At(x, y);
        }
      }
      EXPECT_EQ(wrong, 0) << clip.left << "," << clip.top << " at " << p;
    }
  }
  std::vector<uint32_t> band(100);
  EXPECT_THROW(ComposeBlendBand(from, to, 0.5, {0, 0, 10, 11}, PixelSink{band.data(), 10, 10, 10}),
               std::invalid_argument);
  EXPECT_THROW(ComposeBlendBand(from, to, 0.5, {w - 5, 0, w + 5, 10}, PixelSink{band.data(), 10, 10, 10}),
               std::invalid_argument);
  EXPECT_THROW(ComposeBlendBand(from, Frame(4, 4), 0.5, {0, 0, 2, 2}, PixelSink{band.data(), 2, 2, 2}),
               std::invalid_argument);
}

// The changed rectangles lie in the frame, and a pattern that changes a small area names little
// more than that area: a wipe one strip, the boxes and circles a ring.
TEST(CompositorChanges, RectanglesStayInTheFrameAndNearTheChange) {
  const int w = 320, h = 180;
  for (int pattern = 0; pattern < kRevealPatternCount; ++pattern) {
    for (double before : {0.0, 0.25, 0.6}) {
      const double after = before + 1 / 180.0;
      const Frame from(w, h, 0), to(w, h, 1);
      Frame a, b;
      ComposeReveal(pattern, from, to, before, 5, a);
      ComposeReveal(pattern, from, to, after, 5, b);
      size_t changedPixels = 0;
      for (size_t i = 0; i < a.pixels.size(); ++i) changedPixels += a.pixels[i] != b.pixels[i];
      size_t named = 0;
      for (const PixelRect& r : RevealChanges(pattern, w, h, before, after, 5)) {
        ASSERT_FALSE(r.Empty()) << "pattern " << pattern;
        ASSERT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= w && r.bottom <= h) << "pattern " << pattern;
        named += size_t(r.right - r.left) * size_t(r.bottom - r.top);
      }
      EXPECT_GE(named, changedPixels) << "pattern " << pattern;
      if (pattern != 12) {  // the dissolve changes pixels all over the frame
        EXPECT_LE(named, 4 * changedPixels + 8 * size_t(w + h)) << "pattern " << pattern << " at " << before;
      }
    }
  }
}

TEST(CompositorChanges, NothingChangesWithoutProgressAndEverythingGoingBack) {
  const std::vector<PixelRect> all{PixelRect{0, 0, 40, 30}};
  for (int pattern = 0; pattern < kRevealPatternCount; ++pattern) {
    EXPECT_TRUE(RevealChanges(pattern, 40, 30, 0.3, 0.3, 1).empty()) << pattern;
    EXPECT_EQ(RevealChanges(pattern, 40, 30, 0.6, 0.3, 1), all) << pattern;
  }
  EXPECT_TRUE(BlendChanges(40, 30, 0.5, 0.501).empty()) << "the same blend weight";
  EXPECT_EQ(BlendChanges(40, 30, 0.5, 0.6), all);
  EXPECT_THROW(RevealChanges(23, 40, 30, 0, 1, 1), std::invalid_argument);
  const Frame a(4, 4), b(4, 4);
  Frame other(5, 4);
  EXPECT_THROW(ComposeReveal(3, a, b, 0.5, 0, SinkOf(other), PixelRect{0, 0, 4, 4}), std::invalid_argument);
}

}  // namespace
}  // namespace page_engine
