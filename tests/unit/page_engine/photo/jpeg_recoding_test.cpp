// Progressive photos recoded sequentially: the same pixels at every size the decoder draws them,
// refusals of what cannot be recoded alike, and the process-wide store of recodings.
#include "page_engine/photo/jpeg_recoding.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "page_engine/photo/jpeg_decompressor.h"
#include "page_engine/photo/jpeg_restart_slices.h"
#include "support/page_test_support.h"

namespace page_engine {
namespace {

// Also false when the header cannot be read, so a false result alone does not prove a sequential
// JPEG; the size check after the recoding covers that.
bool Progressive(std::span<const uint8_t> jpeg) {
  JpegDecompressor d(JpegDecompressor::Warnings::Fail);
  return d.ReadHeader(jpeg) && d.Info().progressive_mode;
}

// The photo drawn at `target`, cut to `region`.
std::vector<uint32_t> Drawn(std::span<const uint8_t> jpeg, TargetSize target, TargetRegion region) {
  // The filler makes a pixel that only one of two compared decodes writes show up as a difference.
  // The buffer holds the region alone, so its stride is the region's width, not the target's.
  std::vector<uint32_t> pixels(size_t(region.width) * size_t(region.height), 0xDEADBEEF);
  const PixelSink sink{pixels.data(), region.width, region.height, size_t(region.width)};
  EXPECT_TRUE(DecodePhotoRegion(jpeg, target, region, sink));
  return pixels;
}

// The shipped progressive photographs (never learned in these tests, so each decode below reads
// the bytes it is given) and made ones of the other kinds the decoder takes.
TEST(PhotoRecoding, RecodedPhotosDrawTheSamePixelsAtEverySize) {
  struct Case {
    std::string name;
    std::vector<uint8_t> jpeg;
  };
  page_test::JpegOptions grey, fullChroma;
  grey.progressive = fullChroma.progressive = true;
  grey.greyscale = true;
  fullChroma.fullChroma = true;
  const auto pattern = page_test::Quadrants(90, 70, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF);
  const std::vector<Case> cases = {
      {"111-evening-glow", page_test::ReadShippedPhoto("111-evening-glow.jpg")},
      {"113-darkest-hour", page_test::ReadShippedPhoto("113-darkest-hour.jpg")},
      {"115-by-the-water", page_test::ReadShippedPhoto("115-by-the-water.jpg")},
      {"116-forest-path", page_test::ReadShippedPhoto("116-forest-path.jpg")},
      {"118-autumn-meadow", page_test::ReadShippedPhoto("118-autumn-meadow.jpg")},
      {"progressive greyscale", page_test::EncodeJpeg(90, 70, pattern, grey)},
      {"progressive 4:4:4", page_test::EncodeJpeg(90, 70, pattern, fullChroma)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Progressive(c.jpeg));
    const std::optional<std::vector<uint8_t>> recoded = RecodeSequentially(c.jpeg);
    ASSERT_TRUE(recoded.has_value());
    EXPECT_FALSE(Progressive(*recoded));
    // A restart marker after every row of MCUs: the recoding decodes in bands.
    const std::optional<JpegRestartSlices> slices = JpegRestartSlices::Find(*recoded);
    ASSERT_TRUE(slices.has_value());
    EXPECT_EQ(slices->RowsPerInterval(), 1);
    const PhotoSize size = *ProbeJpegSize(c.jpeg);
    EXPECT_EQ(ProbeJpegSize(*recoded), size);
    // Its own size, the DCT scales 1/2 and 1/8, enlarged, and a part of it as the page cuts it.
    const TargetSize targets[] = {{size.width, size.height},
                                  {size.width / 2, size.height / 2},
                                  {(size.width + 7) / 8, (size.height + 7) / 8},
                                  {size.width * 3 / 2, size.height * 3 / 2}};
    for (const TargetSize& target : targets) {
      const TargetRegion whole{0, 0, int(target.width), int(target.height)};
      const TargetRegion part{int(target.width) / 5, int(target.height) / 3, int(target.width) / 2,
                              int(target.height) / 3};
      for (const TargetRegion& region : {whole, part}) {
        EXPECT_EQ(Drawn(*recoded, target, region), Drawn(c.jpeg, target, region))
            << target.width << "x" << target.height << " from " << region.left << "," << region.top;
      }
    }
  }
}

// The file up to its `keep`-th scan, ended there: a valid progressive file that never sends the
// rest of its coefficients.
std::vector<uint8_t> FirstScans(const std::vector<uint8_t>& jpeg, int keep) {
  int scans = 0;
  for (size_t i = 0; i + 1 < jpeg.size(); ++i) {
    // FF DA starts a scan. Entropy-coded data cannot hold the pair, since an FF byte there is
    // followed by a stuffed 00 or a restart marker. The count rises only on a match: with keep = 3
    // the fourth marker makes the cut, and tables sent just before it stay in.
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA && ++scans > keep) {
      std::vector<uint8_t> cut(jpeg.begin(), jpeg.begin() + long(i));
      // The end marker FF D9 makes this a complete file with fewer scans, a different case from
      // the truncated one.
      cut.insert(cut.end(), {0xFF, 0xD9});
      return cut;
    }
  }
  // With no more than `keep` scans there is nothing to cut, and the file comes back whole.
  return jpeg;
}

TEST(PhotoRecoding, WhatIsNotAProgressivePhotoIsNotRecoded) {
  const std::vector<uint8_t> progressive = page_test::ReadFixture("photo_progressive.jpg");
  page_test::JpegOptions cmyk;
  cmyk.progressive = cmyk.cmyk = true;
  const struct {
    const char* what;
    std::vector<uint8_t> jpeg;
  } cases[] = {
      {"sequential", page_test::ReadFixture("photo_baseline.jpg")},
      {"progressive CMYK (its inks would read otherwise)", page_test::EncodeJpeg(
                                                               40, 30, [](int, int) { return 0x336699u; }, cmyk)},
      {"truncated", std::vector<uint8_t>(progressive.begin(), progressive.begin() + long(progressive.size() / 2))},
      // Its decoder smooths the blocks, a sequential file's does not.
      {"progressive, ended before its last scans", FirstScans(progressive, 3)},
      {"not a JPEG", std::vector<uint8_t>(500, 'x')},
      {"empty", {}},
  };
  for (const auto& c : cases) EXPECT_FALSE(RecodeSequentially(c.jpeg).has_value()) << c.what;
  EXPECT_TRUE(ProbeJpegSize(FirstScans(progressive, 3)).has_value()) << "the scans cut short still make a photo";
  PhotoLimits small;
  // The fixture has 64 x 48 = 3072 pixels, well over 100, and is recoded under the default limits
  // in the next test, so only the limit can cause this refusal.
  small.maxPixels = 100;
  EXPECT_FALSE(RecodeSequentially(progressive, small).has_value()) << "over the limits";
}

TEST(PhotoRecoding, LearnedRecodingsAreFoundForExactlyTheirBytes) {
  const std::vector<uint8_t> photo = page_test::ReadFixture("photo_progressive.jpg");
  const PhotoSize size = *ProbeJpegSize(photo);
  const TargetSize target{size.width, size.height};
  const TargetRegion whole{0, 0, size.width, size.height};
  // This must be drawn before Learn: afterwards the same call may draw from the recoding, and
  // there would be no independent picture to compare with.
  const std::vector<uint32_t> before = Drawn(photo, target, whole);

  PhotoRecodings::Learn(photo);
  const auto found = PhotoRecodings::Find(photo);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(*found, *RecodeSequentially(photo));
  EXPECT_EQ(Drawn(photo, target, whole), before) << "drawn from the recoding";
  PhotoRecodings::Learn(photo);
  // Compares the pointers, not the bytes behind them: a second Learn has to leave the stored entry
  // in place, not swap in an equal copy.
  EXPECT_EQ(PhotoRecodings::Find(photo), found) << "learned once";

  std::vector<uint8_t> other = photo;
  // Flipping the lowest bit of the middle byte keeps the length and the start of the file, so a
  // lookup by size or by leading bytes alone would wrongly match.
  other[other.size() / 2] ^= 1;
  EXPECT_EQ(PhotoRecodings::Find(other), nullptr) << "bytes of the same size, one bit apart";
  const std::vector<uint8_t> sequential = page_test::ReadFixture("photo_baseline.jpg");
  PhotoRecodings::Learn(sequential);
  EXPECT_EQ(PhotoRecodings::Find(sequential), nullptr) << "nothing to gain";
}

TEST(PhotoRecoding, PhotosAreLearnedAheadOnAThreadOfTheirOwn) {
  page_test::JpegOptions progressive;
  progressive.progressive = true;
  // The store outlives each test, so these photos need bytes that no other test learns; otherwise
  // Find could succeed without the thread having done anything.
  const std::vector<uint8_t> first =
      page_test::EncodeJpeg(64, 48, page_test::Quadrants(64, 48, 1, 2, 3, 4), progressive);
  const std::vector<uint8_t> second =
      page_test::EncodeJpeg(48, 64, page_test::Quadrants(48, 64, 5, 6, 7, 8), progressive);
  const std::vector<uint8_t> sequential = page_test::EncodeJpeg(32, 32, page_test::Quadrants(32, 32, 9, 8, 7, 6));
  {
    // The sequential photo sits in the middle so that one that cannot be recoded is seen not to
    // keep the next from being learned.
    const PhotoRecodingAhead ahead({first, sequential, second});
    // Polls for the last photo of the list, for 1000 x 10 ms, about ten seconds, at most. Running
    // out of time is no failure here; the checks after the block report it.
    for (int wait = 0; wait < 1000 && !PhotoRecodings::Find(second); ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // By now `ahead` is destroyed, so these lookups also show that the recodings outlive the object
  // that had them learned.
  EXPECT_NE(PhotoRecodings::Find(first), nullptr);
  EXPECT_NE(PhotoRecodings::Find(second), nullptr);
  EXPECT_EQ(PhotoRecodings::Find(sequential), nullptr);
}

}  // namespace
}  // namespace page_engine
