// The photo resampler: every kernel table against the scalar reference bit for bit, against
// stb_image_resize's Catmull-Rom as an outside reference, and the properties a photo relies on.
#include "page_engine/photo/photo_resampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "page_engine/pixels/pixel_kernels.h"

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC
#include <stb/stb_image_resize.h>

namespace page_engine {
namespace {

// Tests the photo resampler at two levels: the row and column kernels called directly with random
// taps, and whole resamples of packed 32-bit images. Most whole-image tests go through one helper,
// which resamples a region into a buffer of exactly that region's size, so results compare pixel
// by pixel. A row source that stops on demand shows how failure and early stopping behave when
// photo rows are pulled one at a time. Random input uses fixed seeds, so a mismatch repeats on the
// next run.
std::vector<uint32_t> RandomImage(PhotoSize size, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint32_t> pixels(size_t(size.width) * size_t(size.height));
  for (uint32_t& p : pixels) p = random() | 0xFF000000u;  // the decoder's fourth byte is 0xFF
  return pixels;
}

// Smooth content with an edge, as photos have, so a filter comparison means something.
std::vector<uint32_t> PhotoLikeImage(PhotoSize size) {
  std::vector<uint32_t> pixels(size_t(size.width) * size_t(size.height));
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      // Red and green ramp while blue steps once past the middle: at width 200, x = 100 gives blue
      // 40 and x = 101 gives 200, with red 128.
      const int r = (x * 255) / size.width, g = (y * 255) / size.height, b = (x > size.width / 2) ? 200 : 40;
      pixels[size_t(y) * size_t(size.width) + size_t(x)] =
          0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
    }
  }
  return pixels;
}

std::vector<uint32_t> Resample(const std::vector<uint32_t>& source, PhotoSize size, TargetSize target,
                               TargetRegion region, const PixelKernels& kernels = BestPixelKernels()) {
  // The marker's top byte is 0xDE while a resampled pixel's is 0, so a pixel left unwritten cannot
  // pass for a result.
  std::vector<uint32_t> out(size_t(region.width) * size_t(region.height), 0xDEADBEEF);
  const PixelSink sink{out.data(), region.width, region.height, size_t(region.width)};
  // EXPECT, since a gtest ASSERT cannot be used in a function that returns a value; after a
  // failure the caller still gets the buffer.
  EXPECT_TRUE(ResamplePhotoRegion(source.data(), size, size_t(size.width), target, region, sink, kernels));
  return out;
}

// The region is in target pixels, as x, y, width and height, and must lie inside the target.
struct ResampleCase {
  PhotoSize source;
  TargetSize target;
  TargetRegion region;
};

// The last case treats the axes in opposite ways, width reduced 64-fold and height enlarged about
// twofold, so mixing up their scales would show.
const ResampleCase kCases[] = {
    {{1024, 768}, {1440, 1080}, {0, 0, 1440, 1080}},  // the full-HD screen
    {{3000, 2000}, {3240, 2160}, {100, 50, 999, 777}},
    {{3750, 2500}, {3240, 2160}, {0, 0, 3240, 2160}},
    {{36, 28}, {987, 768}, {0, 0, 987, 768}},   // enlarged 27-fold
    {{64, 48}, {17, 13}, {0, 0, 17, 13}},       // reduced nearly 4-fold
    {{256, 192}, {149, 112}, {3, 7, 101, 99}},  // the preview
    {{1, 1}, {5, 3}, {0, 0, 5, 3}},
    {{3, 1}, {1, 7}, {0, 0, 1, 7}},
    {{7, 5}, {7, 5}, {0, 0, 7, 5}},
    {{640, 480}, {10, 1000}, {0, 0, 10, 1000}},
};

TEST(PhotoResampler, SimdMatchesTheScalarReferenceBitForBit) {
  uint32_t seed = 1;
  for (const ResampleCase& c : kCases) {
    const auto source = RandomImage(c.source, seed++);
    const auto reference = Resample(source, c.source, c.target, c.region, ScalarPixelKernels());
    for (const PixelKernels* kernels : SupportedPixelKernels()) {
      EXPECT_EQ(Resample(source, c.source, c.target, c.region, *kernels), reference)
          << kernels->name << ", " << c.source.width << "x" << c.source.height << " to " << c.target.width << "x"
          << c.target.height;
    }
  }
}

// Widths 1 to 37 leave every possible tail after steps of 4, 8 or 16 pixels.
TEST(PhotoResampler, KernelsMatchOnEveryWidthAndTapCount) {
  const PixelKernels& scalar = ScalarPixelKernels();
  std::mt19937 random(7);
  for (int tapCount = 2; tapCount <= 12; tapCount += 2) {
    for (int width = 1; width <= 37; ++width) {
      // Start positions go up to 7, so the furthest tap reads index 7 + tapCount - 1. With 12 taps
      // and width 1 that is 18 of 21 pixels.
      std::vector<uint32_t> row(size_t(width + tapCount + 8));
      for (uint32_t& p : row) p = random();
      std::vector<int32_t> first(static_cast<size_t>(width));
      std::vector<int16_t> weights(size_t(width) * size_t(tapCount));
      for (int i = 0; i < width; ++i) first[size_t(i)] = int32_t(random() % 8);
      // Weights run from -6000 to 17999, within int16_t. The inner cast makes the subtraction
      // signed; the generator's own type is unsigned.
      for (int16_t& w : weights) w = int16_t(int(random() % 24000) - 6000);  // overshooting sums clamp
      const ResampleTaps taps{first.data(), weights.data(), tapCount};
      std::vector<uint32_t> fast(static_cast<size_t>(width)), reference(static_cast<size_t>(width));
      scalar.resampleRow(row.data(), taps, width, reference.data());
      for (const PixelKernels* kernels : SupportedPixelKernels()) {
        std::fill(fast.begin(), fast.end(), 0xDEADBEEF);  // no pixel left over from another table
        kernels->resampleRow(row.data(), taps, width, fast.data());
        EXPECT_EQ(fast, reference) << kernels->name << " row, " << tapCount << " taps, " << width << " wide";
      }

      // Each row is its own allocation, so a kernel has to follow the row pointers and cannot
      // assume a fixed stride.
      std::vector<std::vector<uint32_t>> rows(static_cast<size_t>(tapCount),
                                              std::vector<uint32_t>(static_cast<size_t>(width)));
      std::vector<const uint32_t*> pointers;
      for (auto& r : rows) {
        for (uint32_t& p : r) p = random();
        pointers.push_back(r.data());
      }
      // Here there is one weight per row, shared by all columns, so only the first tapCount
      // weights of the array are used.
      scalar.resampleColumns(pointers.data(), weights.data(), tapCount, width, reference.data());
      for (const PixelKernels* kernels : SupportedPixelKernels()) {
        std::fill(fast.begin(), fast.end(), 0xDEADBEEF);  // no pixel left over from another table
        kernels->resampleColumns(pointers.data(), weights.data(), tapCount, width, fast.data());
        EXPECT_EQ(fast, reference) << kernels->name << " columns, " << tapCount << " taps, " << width << " wide";
      }
    }
  }
}

TEST(PhotoResampler, RegionIsExactlyTheCropOfTheWhole) {
  const PhotoSize size{300, 200};
  const auto source = RandomImage(size, 99);
  const TargetSize target{517, 311};
  const auto whole = Resample(source, size, target, {0, 0, 517, 311});
  // The region starts and ends inside the target, so its border pixels need photo pixels from
  // beyond the region's own share.
  const TargetRegion region{200, 150, 117, 99};
  const auto part = Resample(source, size, target, region);
  for (int y = 0; y < region.height; ++y) {
    for (int x = 0; x < region.width; ++x) {
      // The part's pixel 0,0 is the whole's index 150 * 517 + 200 = 77750.
      ASSERT_EQ(part[size_t(y) * 117 + size_t(x)], whole[size_t(y + 150) * 517 + size_t(x + 200)]) << x << "," << y;
    }
  }
}

TEST(PhotoResampler, FlatColourStaysExactAndTheFourthByteIsCleared) {
  for (const ResampleCase& c : kCases) {
    // A flat image survives only if the weights of each pixel add up to full scale, also where
    // taps are cut at an edge: a sum 1% short would turn 0xE1 (225) into 223.
    const std::vector<uint32_t> flat(size_t(c.source.width) * size_t(c.source.height), 0xFF3C7AE1u);
    const auto out = Resample(flat, c.source, c.target, c.region);
    for (uint32_t p : out) ASSERT_EQ(p, 0x003C7AE1u) << c.target.width << "x" << c.target.height;
  }
}

TEST(PhotoResampler, CloseToStbCatmullRomAwayFromTheEdges) {
  // stb repeats edge pixels where this resampler renormalises its taps, so the outermost pixels
  // differ by design; inside they are the same filter.
  const struct {
    PhotoSize source;
    PhotoSize target;
  } cases[] = {{{200, 150}, {281, 211}}, {{300, 200}, {257, 171}}, {{400, 300}, {150, 112}}};
  for (const auto& c : cases) {
    const auto source = PhotoLikeImage(c.source);
    const auto ours =
        Resample(source, c.source, {c.target.width, c.target.height}, {0, 0, c.target.width, c.target.height});
    std::vector<uint32_t> stb(size_t(c.target.width) * size_t(c.target.height));
    // Stride 0 means tightly packed rows. With no alpha channel and linear colour, stb filters the
    // stored bytes directly, without alpha weighting or gamma conversion.
    ASSERT_TRUE(stbir_resize(source.data(), c.source.width, c.source.height, 0, stb.data(), c.target.width,
                             c.target.height, 0, STBIR_TYPE_UINT8, 4, STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP,
                             STBIR_EDGE_CLAMP, STBIR_FILTER_CATMULLROM, STBIR_FILTER_CATMULLROM,
                             STBIR_COLORSPACE_LINEAR, nullptr));
    int worst = 0;
    // The filter reaches two source pixels when enlarging, about 2.8 target pixels for 200 to 281,
    // and two target pixels when reducing, so a margin of 8 clears the edge effects.
    for (int y = 8; y < c.target.height - 8; ++y) {
      for (int x = 8; x < c.target.width - 8; ++x) {
        const uint32_t a = ours[size_t(y) * size_t(c.target.width) + size_t(x)];
        const uint32_t b = stb[size_t(y) * size_t(c.target.width) + size_t(x)];
        // The fourth byte is left out: it is cleared here, while stb carries the source's 0xFF
        // through.
        for (int shift : {0, 8, 16})
          worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
      }
    }
    EXPECT_LE(worst, 2) << c.source.width << "x" << c.source.height << " to " << c.target.width << "x"
                        << c.target.height;
  }
}

// Writes only the first pixel of a row, so it suits photos one pixel wide.
class FailingSource : public PhotoRowSource {
 public:
  explicit FailingSource(int rowsBeforeFailure) : left_(rowsBeforeFailure) {}
  bool NextRow(uint32_t* row) override {
    // With 10, calls one to ten succeed and the eleventh fails, as does each later one.
    if (left_-- <= 0) return false;
    row[0] = 0;
    ++delivered;
    return true;
  }
  int delivered = 0;

 private:
  int left_;
};

TEST(PhotoResampler, ASourceThatFailsFailsTheResample) {
  std::vector<uint32_t> out(100 * 80);
  const PixelSink sink{out.data(), 100, 80, 100};
  // The region spans the target's full height, so rows past the tenth of 50 are needed and the
  // failure must be met.
  FailingSource source(10);
  EXPECT_FALSE(ResamplePhotoRows(source, {1, 50}, {100, 80}, {0, 0, 100, 80}, sink));
}

TEST(PhotoResampler, RowsBelowTheRegionAreNotRead) {
  std::vector<uint32_t> out(10 * 10);
  const PixelSink sink{out.data(), 10, 10, 10};
  FailingSource source(1000);
  // Asserted first, because a resample that gave up early would also have read few rows and met
  // the bound below.
  ASSERT_TRUE(ResamplePhotoRows(source, {1, 1000}, {10, 100}, {0, 0, 10, 10}, sink));
  // The top tenth of the target needs the top tenth of the photo and the filter's reach.
  EXPECT_LT(source.delivered, 150);
}

TEST(PhotoResampler, RefusesRegionsOutsideTheTarget) {
  const auto source = RandomImage({10, 10}, 3);
  std::vector<uint32_t> out(100);
  // The sink fits the 10 by 10 region exactly, so its size is not what causes a refusal.
  const PixelSink sink{out.data(), 10, 10, 10};
  // One pixel too far: 6 + 10 = 16 against a target width of 15.
  EXPECT_FALSE(ResamplePhotoRegion(source.data(), {10, 10}, 10, {15, 15}, {6, 0, 10, 10}, sink));
  EXPECT_FALSE(ResamplePhotoRegion(source.data(), {10, 10}, 10, {15, 15}, {0, -1, 10, 10}, sink));
  // The region fits here; only the target's side is over the limit.
  EXPECT_FALSE(ResamplePhotoRegion(source.data(), {10, 10}, 10, {kMaxTargetSide + 1, 15}, {0, 0, 10, 10}, sink));
  EXPECT_FALSE(ResamplePhotoRegion(source.data(), {0, 10}, 10, {15, 15}, {0, 0, 10, 10}, sink));
}

}  // namespace
}  // namespace page_engine
