// The transition compositor: every reveal pattern against its geometry, the random orders, the fade.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <vector>

#include "page_engine/pixels/pixel_kernels.h"
#include "page_engine/transitions/compositor.h"
#include "page_engine/transitions/transition_dissolve.h"
#include "page_engine/transitions/transition_patterns.h"
#include "page_engine/transitions/transition_shuffle.h"
#include "support/page_test_support.h"

namespace page_engine {
namespace {

using page_test::RandomPixels;

// Frames whose every pixel says where it came from: red 0x11 for the old frame, 0x22 for the new,
// the pixel's position in green and blue.
constexpr uint32_t kOldTag = 0x11;
constexpr uint32_t kNewTag = 0x22;

Frame Tagged(int w, int h, uint32_t tag) {
  Frame f(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f.Row(y)[x] = (tag << 16) | uint32_t((y * w + x) & 0xFFFF);
  return f;
}

// 1 where the composed pixel is the new frame's, 0 where it is the old one's, -1 when neither.
int SourceAt(const Frame& out, int x, int y, int w) {
  const uint32_t v = out.At(x, y);
  if ((v & 0xFFFF) != uint32_t((y * w + x) & 0xFFFF)) return -1;
  if ((v >> 16) == kNewTag) return 1;
  if ((v >> 16) == kOldTag) return 0;
  return -1;
}

Frame Compose(int pattern, int w, int h, double p, uint32_t seed = 7) {
  Frame out;
  ComposeReveal(pattern, Tagged(w, h, kOldTag), Tagged(w, h, kNewTag), p, seed, out);
  return out;
}

// "Pixel (x, y) of a W x H frame shows the new frame at p", written from the geometry of each
// pattern with the pixel taken at its centre.
using ShowsNew = std::function<bool(int x, int y, int W, int H, double p)>;

double Xc(int x) { return x + 0.5; }

// Bands, squares and cells split a length into equal parts that are rarely whole pixels, and pixel
// centres often fall exactly on a part's edge; these keep such ties exact in integers.
// The part (0..parts-1) holding pixel i's centre.
int PartOf(int i, int length, int parts) { return int((2LL * i + 1) * parts / (2LL * length)); }
// How far into a repeat of `partsPerRepeat` parts pixel i's centre lies, shifted by `shiftParts`
// parts, as a fraction of the repeat in [0, 1).
double IntoRepeat(int i, int length, int parts, int partsPerRepeat = 1, int shiftParts = 0) {
  const long long repeat = 2LL * length * partsPerRepeat;
  return double(((2LL * i + 1) * parts + 2LL * length * shiftParts) % repeat) / double(repeat);
}

bool Strip(int x, int y, int W, int H, double p, bool fromRight, bool fromBottom) {
  const int k = kStripCells;
  const int column = PartOf(x, W, k);
  const int row = PartOf(y, H, k);
  const int i = fromRight ? k - 1 - column : column;
  const int j = fromBottom ? k - 1 - row : row;
  return i + j < p * (2 * k - 1);
}

struct PatternCase {
  int number;
  ShowsNew showsNew;
};

const std::vector<PatternCase>& GeometricPatterns() {
  static const std::vector<PatternCase> cases = {
      {0,
       [](int x, int y, int W, int H, double p) {
         return !(std::abs(Xc(x) - W / 2.0) < (1 - p) * W / 2 && std::abs(Xc(y) - H / 2.0) < (1 - p) * H / 2);
       }},
      {1, [](int x, int y, int W, int H,
             double p) { return std::abs(Xc(x) - W / 2.0) < p * W / 2 && std::abs(Xc(y) - H / 2.0) < p * H / 2; }},
      {2,
       [](int x, int y, int W, int H, double p) {
         const double R = 0.5 * std::sqrt(double(W) * W + double(H) * H), r = (1 - p) * R;
         const double dx = Xc(x) - W / 2.0, dy = Xc(y) - H / 2.0;
         return dx * dx + dy * dy >= r * r;
       }},
      {3,
       [](int x, int y, int W, int H, double p) {
         const double R = 0.5 * std::sqrt(double(W) * W + double(H) * H), r = p * R;
         const double dx = Xc(x) - W / 2.0, dy = Xc(y) - H / 2.0;
         return dx * dx + dy * dy < r * r;
       }},
      {4, [](int, int y, int, int H, double p) { return Xc(y) >= (1 - p) * H; }},
      {5, [](int, int y, int, int H, double p) { return Xc(y) < p * H; }},
      {6, [](int x, int, int W, int, double p) { return Xc(x) < p * W; }},
      {7, [](int x, int, int W, int, double p) { return Xc(x) >= (1 - p) * W; }},
      // (xc mod b) < pb with b = W/10
      {8, [](int x, int, int W, int, double p) { return IntoRepeat(x, W, 10) < p; }},
      {9, [](int, int y, int, int H, double p) { return IntoRepeat(y, H, 10) < p; }},
      // ((xc + s for odd rows) mod 2s) < 2ps with s = W/12, rows of H/10
      {10,
       [](int x, int y, int W, int H, double p) {
         const bool oddRow = PartOf(y, H, 10) % 2 == 1;
         return IntoRepeat(x, W, 12, 2, oddRow ? 1 : 0) < p;
       }},
      {11,
       [](int x, int y, int W, int H, double p) {
         const bool oddColumn = PartOf(x, W, 12) % 2 == 1;
         return IntoRepeat(y, H, 10, 2, oddColumn ? 1 : 0) < p;
       }},
      {13, [](int x, int, int W, int, double p) { return std::abs(Xc(x) - W / 2.0) >= (1 - p) * W / 2; }},
      {14, [](int x, int, int W, int, double p) { return std::abs(Xc(x) - W / 2.0) < p * W / 2; }},
      {15, [](int, int y, int, int H, double p) { return std::abs(Xc(y) - H / 2.0) >= (1 - p) * H / 2; }},
      {16, [](int, int y, int, int H, double p) { return std::abs(Xc(y) - H / 2.0) < p * H / 2; }},
      {17, [](int x, int y, int W, int H, double p) { return Strip(x, y, W, H, p, true, false); }},
      {18, [](int x, int y, int W, int H, double p) { return Strip(x, y, W, H, p, true, true); }},
      {19, [](int x, int y, int W, int H, double p) { return Strip(x, y, W, H, p, false, false); }},
      {20, [](int x, int y, int W, int H, double p) { return Strip(x, y, W, H, p, false, true); }},
  };
  return cases;
}

struct Size {
  int w, h;
};

// Even sizes where bands and squares are whole pixels, odd ones where they are not, and slivers.
const Size kSizes[] = {{120, 50}, {37, 23}, {16, 9}, {1, 1}, {1, 7}, {9, 1}};
const double kProgress[] = {0.0, 0.5, 1.0, 0.13, 0.37, 0.81, 0.999};

TEST(CompositorReveal, EveryGeometricPatternMatchesItsDefinition) {
  for (const PatternCase& c : GeometricPatterns()) {
    for (const Size& size : kSizes) {
      for (double p : kProgress) {
        const Frame out = Compose(c.number, size.w, size.h, p);
        ASSERT_EQ(out.width, size.w);
        ASSERT_EQ(out.height, size.h);
        int wrong = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < size.h; ++y) {
          for (int x = 0; x < size.w; ++x) {
            const int expected = c.showsNew(x, y, size.w, size.h, p) ? 1 : 0;
            if (SourceAt(out, x, y, size.w) != expected && wrong++ == 0) {
              firstX = x;
              firstY = y;
            }
          }
        }
        EXPECT_EQ(wrong, 0) << "pattern " << c.number << " (" << FindRevealPattern(c.number)->name << ") at " << size.w
                            << "x" << size.h << " p=" << p << ": first at " << firstX << "," << firstY;
      }
    }
  }
}

// Independent of the definitions above: every pattern starts all old, ends all new, and at the
// midpoint shows both.
TEST(CompositorReveal, EveryPatternRunsFromAllOldToAllNew) {
  const int w = 120, h = 50;
  for (int pattern = 0; pattern < kRevealPatternCount; ++pattern) {
    for (double p : {0.0, 0.5, 1.0}) {
      const Frame out = Compose(pattern, w, h, p);
      int shown[2] = {0, 0};
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          const int s = SourceAt(out, x, y, w);
          ASSERT_GE(s, 0) << "pattern " << pattern << " produced a pixel of neither frame";
          ++shown[s];
        }
      }
      if (p == 0.0) {
        EXPECT_EQ(shown[1], 0) << "pattern " << pattern << " at p=0";
      }
      if (p == 1.0) {
        EXPECT_EQ(shown[0], 0) << "pattern " << pattern << " at p=1";
      }
      if (p == 0.5) {
        EXPECT_GT(shown[0], 0) << "pattern " << pattern << " at p=0.5";
        EXPECT_GT(shown[1], 0) << "pattern " << pattern << " at p=0.5";
      }
    }
  }
}

TEST(CompositorReveal, MidpointsLookLikeTheirNames) {
  const int w = 120, h = 50;
  // Checkerboard across at the midpoint: a true checkerboard of 10 x 5 pixel squares.
  const Frame across = Compose(10, w, h, 0.5);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      ASSERT_EQ(SourceAt(across, x, y, w), ((x / 10) + (y / 5)) % 2 == 0 ? 1 : 0) << x << "," << y;
    }
  }
  // Strips left down just past the start: only the top right cell.
  const Frame strips = Compose(17, w, h, 0.5 / 31);
  EXPECT_EQ(SourceAt(strips, w - 1, 0, w), 1);
  EXPECT_EQ(SourceAt(strips, 0, 0, w), 0);
  EXPECT_EQ(SourceAt(strips, w - 1, h - 1, w), 0);
  // Box out at the midpoint: the middle new, the corners old.
  const Frame box = Compose(1, w, h, 0.5);
  EXPECT_EQ(SourceAt(box, w / 2, h / 2, w), 1);
  EXPECT_EQ(SourceAt(box, 0, 0, w), 0);
}

struct RandomCase {
  int number;
  const char* unit;  // what the pattern reveals one at a time
};

// How many pixels the random pattern shows new, checking that rows or columns go whole.
int CountNew(const Frame& out, int pattern) {
  int count = 0;
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      const int s = SourceAt(out, x, y, out.width);
      EXPECT_GE(s, 0);
      count += s == 1;
      if (pattern == 21) {
        EXPECT_EQ(s, SourceAt(out, 0, y, out.width)) << "a bar split across row " << y;
      }
      if (pattern == 22) {
        EXPECT_EQ(s, SourceAt(out, x, 0, out.width)) << "a bar split down column " << x;
      }
    }
  }
  return count;
}

TEST(CompositorRandom, RevealsExactlyTheShareOfPAndKeepsWhatItShowed) {
  const RandomCase cases[] = {{12, "pixel"}, {21, "row"}, {22, "column"}};
  for (const RandomCase& c : cases) {
    for (const Size& size : {Size{64, 48}, Size{37, 23}, Size{1, 5}}) {
      const int units = c.number == 12 ? size.w * size.h : c.number == 21 ? size.h : size.w;
      const int unitPixels = size.w * size.h / units;
      Frame previous;
      for (double p : {0.0, 0.1, 0.25, 0.5, 0.77, 0.9, 1.0}) {
        const Frame out = Compose(c.number, size.w, size.h, p, 1234);
        EXPECT_EQ(CountNew(out, c.number), int(std::ceil(p * units)) * unitPixels)
            << c.unit << "s at " << size.w << "x" << size.h << " p=" << p;
        if (!previous.Empty()) {
          for (int y = 0; y < size.h; ++y) {
            for (int x = 0; x < size.w; ++x) {
              if (SourceAt(previous, x, y, size.w) == 1) {
                ASSERT_EQ(SourceAt(out, x, y, size.w), 1) << "pattern " << c.number << " took back a " << c.unit;
              }
            }
          }
        }
        previous = out;
      }
    }
  }
}

TEST(CompositorRandom, TheSeedDecidesTheOrder) {
  for (int pattern : {12, 21, 22}) {
    const Frame a = Compose(pattern, 64, 48, 0.5, 1);
    EXPECT_EQ(a.pixels, Compose(pattern, 64, 48, 0.5, 1).pixels) << "pattern " << pattern << " is not repeatable";
    EXPECT_NE(a.pixels, Compose(pattern, 64, 48, 0.5, 2).pixels) << "pattern " << pattern << " ignores the seed";
  }
}

// The random orders come from seeded permutations: over many seeds, every order of two and of
// three items comes up about equally often (a shuffle stopped a step early, or one that never
// leaves an item in place, is far off).
TEST(CompositorRandom, SeededPermutationsAreFair) {
  constexpr uint32_t kSeeds = 24000;
  for (uint32_t n : {2u, 3u, 4u}) {
    std::map<std::vector<uint32_t>, int> seen;
    for (uint32_t seed = 0; seed < kSeeds; ++seed) ++seen[SeededPermutation(n, seed, 1)];
    const double orders = n == 2 ? 2 : n == 3 ? 6 : 24;
    EXPECT_EQ(seen.size(), size_t(orders)) << n << " items";
    for (const auto& [order, count] : seen) {
      EXPECT_NEAR(count / double(kSeeds), 1 / orders, 0.2 / orders) << n << " items";
    }
  }
}

TEST(CompositorRandom, DissolveRanksEveryPixelOnce) {
  for (const Size& size : {Size{64, 48}, Size{37, 23}, Size{1, 9}, Size{9, 1}}) {
    const DissolveOrder order(size.w, size.h, 99);
    std::vector<int> seen(size_t(size.w * size.h), 0);
    for (int y = 0; y < size.h; ++y)
      for (int x = 0; x < size.w; ++x) {
        const uint32_t rank = order.Rank(x, y);
        ASSERT_LT(rank, seen.size());
        ++seen[rank];
      }
    for (int count : seen) ASSERT_EQ(count, 1) << size.w << "x" << size.h;
  }
}

TEST(CompositorRandom, DissolveSpreadsEvenlyOverTheFrame) {
  // Halfway, every 8 x 8 block holds a fair share of new pixels: no region lags far behind.
  const int w = 128, h = 96;
  const Frame out = Compose(12, w, h, 0.5, 5);
  for (int by = 0; by < h; by += 8) {
    for (int bx = 0; bx < w; bx += 8) {
      int count = 0;
      for (int y = by; y < by + 8; ++y) {
        for (int x = bx; x < bx + 8; ++x) count += SourceAt(out, x, y, w) == 1;
      }
      EXPECT_GE(count, 16) << "block " << bx << "," << by;
      EXPECT_LE(count, 48) << "block " << bx << "," << by;
    }
  }
}

TEST(CompositorReveal, ProgressOutsideTheRunIsClamped) {
  for (int pattern = 0; pattern < kRevealPatternCount; ++pattern) {
    EXPECT_EQ(Compose(pattern, 20, 10, -0.5).pixels, Tagged(20, 10, kOldTag).pixels) << pattern;
    EXPECT_EQ(Compose(pattern, 20, 10, std::nan("")).pixels, Tagged(20, 10, kOldTag).pixels) << pattern;
    EXPECT_EQ(Compose(pattern, 20, 10, 1.5).pixels, Tagged(20, 10, kNewTag).pixels) << pattern;
  }
}

TEST(CompositorReveal, RefusesWhatItCannotDraw) {
  const Frame a = Tagged(8, 8, kOldTag), b = Tagged(8, 8, kNewTag), other = Tagged(9, 8, kNewTag);
  Frame out;
  EXPECT_THROW(ComposeReveal(-1, a, b, 0.5, 0, out), std::invalid_argument);
  EXPECT_THROW(ComposeReveal(23, a, b, 0.5, 0, out), std::invalid_argument);
  EXPECT_THROW(ComposeReveal(3, a, other, 0.5, 0, out), std::invalid_argument);
  EXPECT_THROW(ComposeBlend(a, other, 0.5, out), std::invalid_argument);
  Frame self = a;
  EXPECT_THROW(ComposeReveal(3, self, b, 0.5, 0, self), std::invalid_argument);
  // Empty frames are drawn as empty frames.
  ComposeReveal(12, Frame(), Frame(), 0.5, 0, out);
  EXPECT_TRUE(out.Empty());
}

TEST(CompositorReveal, ReusesTheOutputFrameAcrossSizes) {
  Frame out;
  ComposeReveal(6, Tagged(40, 30, kOldTag), Tagged(40, 30, kNewTag), 0.5, 0, out);
  ComposeReveal(6, Tagged(10, 5, kOldTag), Tagged(10, 5, kNewTag), 0.5, 0, out);
  EXPECT_EQ(out.width, 10);
  EXPECT_EQ(out.pixels.size(), 50u);
  EXPECT_EQ(SourceAt(out, 4, 4, 10), 1);
  EXPECT_EQ(SourceAt(out, 5, 4, 10), 0);
}

TEST(CompositorBlend, FollowsOldTimesOneMinusPPlusNewTimesP) {
  const int w = 61, h = 7;
  Frame from(w, h), to(w, h);
  from.pixels = RandomPixels(size_t(w * h), 3);
  to.pixels = RandomPixels(size_t(w * h), 4);
  for (uint32_t& v : from.pixels) v &= 0x00FFFFFF;
  for (uint32_t& v : to.pixels) v &= 0x00FFFFFF;
  Frame out;
  for (double p : {0.0, 0.1, 0.25, 0.5, 0.6180339, 0.9, 1.0}) {
    ComposeBlend(from, to, p, out);
    for (size_t i = 0; i < out.pixels.size(); ++i) {
      for (int shift : {0, 8, 16, 24}) {
        const double a = (from.pixels[i] >> shift) & 0xFF, b = (to.pixels[i] >> shift) & 0xFF;
        const int got = int((out.pixels[i] >> shift) & 0xFF);
        // The weight is p rounded to 1/256, the result rounded to the nearest level.
        ASSERT_LE(std::abs(got - (a * (1 - p) + b * p)), 0.5 + std::abs(a - b) / 512 + 1e-9)
            << "p=" << p << " old " << a << " new " << b << " got " << got;
      }
    }
  }
  ComposeBlend(from, to, 0.0, out);
  EXPECT_EQ(out.pixels, from.pixels);
  ComposeBlend(from, to, 1.0, out);
  EXPECT_EQ(out.pixels, to.pixels);
  // Halfway between black and white is 128 in every channel (0.5 rounds up).
  Frame black(1, 1, 0), white(1, 1, 0xFFFFFF);
  ComposeBlend(black, white, 0.5, out);
  EXPECT_EQ(out.pixels[0], 0x808080u);
}

}  // namespace
}  // namespace page_engine
