// Photos decoded in bands on the band pool: bit for bit the decode on one thread, for every kind of
// file cut at its restart markers, every DCT scale and resampling, regions, damage, and the files
// that cannot be cut.
#include "page_engine/photo/photo_bands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "page_engine/photo/jpeg_recoding.h"
#include "page_engine/photo/jpeg_restart_slices.h"
#include "page_engine/photo/photo_decoder.h"
#include "support/page_test_support.h"

namespace page_engine {
namespace {

// Detail in every row and column, so that a band edge off by one row shows.
test_support::PixelSource Detailed() {
  // Each channel wraps at 256 on a slope of its own, and the product and the exclusive or keep
  // neighbouring rows from being shifted copies of each other.
  return [](int x, int y) {
    const uint32_t r = uint32_t((x * 7 + y * 3) & 255), g = uint32_t((x * y) & 255),
                   b = uint32_t(((x ^ y) * 5) & 255);
    return r << 16 | g << 8 | b;
  };
}

// What one decode gave. Equality compares the flag as well as the pixels, so a failed decode never
// equals a successful one of a region that has pixels.
struct Drawing {
  bool decoded = false;
  std::vector<uint32_t> pixels;
  friend bool operator==(const Drawing&, const Drawing&) = default;
};

// Decodes one region into a tightly packed buffer of exactly its size. Left out, threads gives the
// decode on one thread that the tests take as their reference.
Drawing Draw(std::span<const uint8_t> jpeg, TargetSize target, TargetRegion region, PhotoThreads threads = {}) {
  Drawing drawing;
  // The fill makes gaps visible: a pixel that the bands leave unwritten keeps 0xDEADBEEF and
  // differs from the one that the single thread drew.
  drawing.pixels.assign(size_t(region.width) * size_t(region.height), 0xDEADBEEF);
  const PixelSink sink{drawing.pixels.data(), region.width, region.height, size_t(region.width)};
  drawing.decoded = DecodePhotoRegion(jpeg, target, region, sink, {}, threads);
  if (!drawing.decoded) drawing.pixels.clear();  // undefined
  return drawing;
}

// Bands down to a few rows each, far smaller than in use, so that every edge case of the cut
// comes up in small photos.
PhotoThreads ManyBands(BandPool& pool) { return PhotoThreads{&pool, BandPool::Urgency::Now, 1}; }

::testing::AssertionResult SameAsOneThread(std::span<const uint8_t> jpeg, TargetSize target, TargetRegion region,
                                           BandPool& pool) {
  const Drawing alone = Draw(jpeg, target, region);
  const Drawing banded = Draw(jpeg, target, region, ManyBands(pool));
  // Two failed decodes have equal, empty pixels, so each failure is reported before the
  // comparison; otherwise they would pass as agreement.
  if (!alone.decoded) return ::testing::AssertionFailure() << "no picture on one thread";
  if (!banded.decoded) return ::testing::AssertionFailure() << "no picture in bands";
  size_t differ = 0, first = 0;
  for (size_t i = 0; i < alone.pixels.size(); ++i) {
    // The count goes up only at a differing pixel, because && skips the right side otherwise, and
    // first is set when the count was still 0.
    if (alone.pixels[i] != banded.pixels[i] && differ++ == 0) first = i;
  }
  if (differ == 0) return ::testing::AssertionSuccess();
  // The row points to the band edge at fault: in a region 203 wide, index 3250 is row 16, the
  // first row of the second row of 16-line MCUs.
  return ::testing::AssertionFailure() << differ << " pixels differ, the first in row " << first / size_t(region.width)
                                       << " of " << region.height;
}

// The sizes a photo is drawn at: each DCT scale without resampling, and resampled down and up.
std::vector<TargetSize> TargetsFor(PhotoSize size) {
  // The halves and quarters round up, as libjpeg does with scaled sizes, so that the DCT alone can
  // reach them: 203x157 gives 102x79 and 51x40. The other three are 121x94, 60x47 and 304x235,
  // which need the resampler.
  return {{size.width, size.height},
          {(size.width + 1) / 2, (size.height + 1) / 2},
          {(size.width + 3) / 4, (size.height + 3) / 4},
          {size.width * 3 / 5, size.height * 3 / 5},
          {size.width * 3 / 10, size.height * 3 / 10},
          {size.width * 3 / 2, size.height * 3 / 2}};
}

std::vector<TargetRegion> RegionsOf(TargetSize target) {
  const int w = int(target.width), h = int(target.height);
  // The whole, a part inside and the bottom quarter. For 203x157 the last two are 101x52 at 40,52
  // and 203x39 at 0,118, so they start in the middle of an MCU row. The lower bound of 1 matters
  // for flat targets: at a height of 3, a quarter would be 0 rows and the region empty.
  return {{0, 0, w, h}, {w / 5, h / 3, std::max(1, w / 2), std::max(1, h / 3)},
          {0, h - std::max(1, h / 4), w, std::max(1, h / 4)}};
}

TEST(PhotoBands, MadePhotosDrawAsOnOneThread) {
  struct Case {
    std::string name;
    page_test::JpegOptions options;
    PhotoSize size;
  };
  page_test::JpegOptions rows1, rows2, full, half, grey, cmyk;
  // Only the restart spacing is set here; rows1 keeps the default chroma, which the cases below
  // call 4:2:0.
  rows1.restartInRows = full.restartInRows = half.restartInRows = grey.restartInRows = cmyk.restartInRows = 1;
  rows2.restartInRows = 2;
  full.fullChroma = true;
  half.halfChromaWidth = true;
  grey.greyscale = true;
  cmyk.cmyk = true;
  // With MCUs 16 high, 157 rows make 10 rows of MCUs, the last one partly padding, while 256x160
  // has no padding at all. A photo 13 high has a single row of MCUs and so nothing to divide, yet
  // it must still be accepted by Find.
  const std::vector<Case> cases = {
      {"4:2:0, a marker every row", rows1, {203, 157}},
      {"4:2:0, whole MCUs", rows1, {256, 160}},
      {"4:2:0, a marker every second row", rows2, {203, 157}},
      {"4:2:0, one row of MCUs", rows1, {203, 13}},
      {"4:4:4", full, {203, 157}},
      {"4:2:2", half, {203, 157}},
      {"greyscale", grey, {203, 157}},
      {"CMYK", cmyk, {203, 157}},
  };
  BandPool pool(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> jpeg = page_test::EncodeJpeg(c.size.width, c.size.height, Detailed(), c.options);
    // Guards the comparison below: a photo that is not cut would be decoded on one thread both
    // times and prove nothing about bands.
    ASSERT_TRUE(JpegRestartSlices::Find(jpeg)) << "not cut at its markers";
    for (const TargetSize& target : TargetsFor(c.size)) {
      for (const TargetRegion& region : RegionsOf(target)) {
        EXPECT_TRUE(SameAsOneThread(jpeg, target, region, pool))
            << target.width << "x" << target.height << ", region " << region.width << "x" << region.height << " at "
            << region.left << "," << region.top;
      }
    }
  }
}

// The show's own photographs as the saver decodes them: the progressive ones recoded.
TEST(PhotoBands, ShippedPhotosDrawAsOnOneThread) {
  BandPool pool(3);
  for (const char* name : {"110-white-night.jpg", "111-evening-glow.jpg", "112-dandelion-meadow.jpg",
                           "113-darkest-hour.jpg", "114-ladybird.jpg", "115-by-the-water.jpg", "116-forest-path.jpg",
                           "117-sunset-ridge.jpg", "118-autumn-meadow.jpg"}) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> jpeg = page_test::ReadShippedPhoto(name);
    // When there is no recoding the file's own bytes stay, and they must then pass the same check
    // for restart markers.
    if (auto recoded = RecodeSequentially(jpeg)) jpeg = std::move(*recoded);
    ASSERT_TRUE(JpegRestartSlices::Find(jpeg)) << "not cut at its markers";
    const PhotoSize size = *ProbeJpegSize(jpeg);
    const TargetSize targets[] = {{size.width, size.height},
                                  {size.width / 2, size.height / 2},
                                  {(size.width + 3) / 4, (size.height + 3) / 4},
                                  {size.width * 2 / 3, size.height * 2 / 3}};
    for (const TargetSize& target : targets) {
      const TargetRegion whole{0, 0, int(target.width), int(target.height)};
      EXPECT_TRUE(SameAsOneThread(jpeg, target, whole, pool)) << target.width << "x" << target.height;
    }
    const TargetSize screen{size.width * 2 / 3, size.height * 2 / 3};
    // The offsets of a seventh and a fifth plus half the size stay within the target, at about
    // 9/14 of its width and 7/10 of its height.
    const TargetRegion part{screen.width / 7, screen.height / 5, int(screen.width) / 2, int(screen.height) / 2};
    EXPECT_TRUE(SameAsOneThread(jpeg, screen, part, pool)) << "a part";
  }
}

// What is not cut at restart markers decodes on one thread, as before.
TEST(PhotoBands, PhotosThatCannotBeCutDrawAsOnOneThread) {
  struct Case {
    std::string name;
    page_test::JpegOptions options;
  };
  page_test::JpegOptions none, progressive, partRows;
  progressive.progressive = true;
  progressive.restartInRows = 1;
  // Intervals of 5 end inside a row: with 13 MCUs a row, a marker meets a row's end only after 65
  // MCUs, which is every fifth row.
  partRows.restartInterval = 5;  // 13 MCUs a row
  BandPool pool(3);
  for (const Case& c : std::vector<Case>{{"no restart markers", none},
                                         {"progressive", progressive},
                                         {"a marker every 5 MCUs", partRows}}) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> jpeg = page_test::EncodeJpeg(203, 157, Detailed(), c.options);
    // The progressive case does have a marker after every row, but its coefficients are spread
    // over several scans, so one stretch between markers is not a finished band.
    EXPECT_FALSE(JpegRestartSlices::Find(jpeg));
    for (const TargetSize& target : TargetsFor({203, 157})) {
      // The pool is still handed over, so this also shows that a photo refused by Find gives a
      // picture and not a failure.
      EXPECT_TRUE(SameAsOneThread(jpeg, target, {0, 0, int(target.width), int(target.height)}, pool));
    }
  }
}

// Damage inside a slice (also above the region, which one thread reads through), a marker out of
// turn, a file cut short: no picture, or the picture one thread makes of it; never another.
TEST(PhotoBands, DamagedPhotosGiveNoPictureOrTheOneOfOneThread) {
  page_test::JpegOptions options;
  options.restartInRows = 1;
  const std::vector<uint8_t> good = page_test::EncodeJpeg(203, 157, Detailed(), options);
  const std::optional<JpegRestartSlices> slices = JpegRestartSlices::Find(good);
  ASSERT_TRUE(slices);

  // The offsets of the restart markers, and of the data between them.
  std::vector<size_t> markers;
  // Zero means that the scan has not been found yet.
  size_t scanStart = 0;
  for (size_t i = 2; i + 1 < good.size(); ++i) {
    // The length after the SOS marker is big-endian and counts its own two bytes, so the coded
    // data starts at i + 2 + length: with three components the length is 12 and the data starts at
    // i + 14.
    if (good[i] == 0xFF && good[i + 1] == 0xDA && scanStart == 0) scanStart = i + 2 + (good[i + 2] << 8 | good[i + 3]);
    // In coded data a real 0xFF byte is followed by a stuffed 0x00, so 0xFF with 0xD0 to 0xD7 can
    // only be a restart marker. Header bytes give no such promise, hence the wait for scanStart.
    if (scanStart && i >= scanStart && good[i] == 0xFF && good[i + 1] >= 0xD0 && good[i + 1] <= 0xD7)
      markers.push_back(i);
  }
  // Markers stand between rows, so 10 rows have 9, and markers[n] comes just before MCU row n + 1,
  // counted from 0. The cases below index up to markers[7] and rely on this.
  ASSERT_EQ(markers.size(), size_t(slices->McuRows() - 1));

  struct Case {
    std::string name;
    std::vector<uint8_t> jpeg;
  };
  std::vector<Case> cases;
  // Every case changes a fresh copy of the good file, so the offsets in markers hold at the start
  // of each change and no damage adds up.
  auto damaged = [&](std::string name, auto change) {
    std::vector<uint8_t> bytes = good;
    change(bytes);
    cases.push_back({std::move(name), std::move(bytes)});
  };
  damaged("data scrambled inside a slice", [&](std::vector<uint8_t>& b) {
    // Spoils MCU row 5, picture rows 80 to 95. Both markers around it and the file's length stay
    // as they were, so the photo still looks divisible.
    for (size_t i = markers[4] + 2; i < markers[5]; i += 3) b[i] = b[i] == 0xFF ? 0xFF : uint8_t(b[i] ^ 0x5A);
  });
  damaged("a slice's data zeroed", [&](std::vector<uint8_t>& b) {
    std::fill(b.begin() + std::ptrdiff_t(markers[6] + 2), b.begin() + std::ptrdiff_t(markers[7]), 0);
  });
  damaged("a slice near the top zeroed, above the region", [&](std::vector<uint8_t>& b) {
    // This is MCU row 1, picture rows 16 to 31, while at full size the smaller regions begin at
    // rows 52 and 118.
    std::fill(b.begin() + std::ptrdiff_t(markers[0] + 2), b.begin() + std::ptrdiff_t(markers[1]), 0);
  });
  // Restart markers count from 0xD0 to 0xD7 and round again, so the fourth one should be 0xD3.
  damaged("a marker out of turn", [&](std::vector<uint8_t>& b) { b[markers[3] + 1] = 0xD7; });
  damaged("a marker lost", [&](std::vector<uint8_t>& b) {
    // The data of MCU rows 2 and 3 now run together, and the next marker found is one ahead of the
    // count.
    b.erase(b.begin() + std::ptrdiff_t(markers[2]), b.begin() + std::ptrdiff_t(markers[2] + 2));
  });
  // Leaves the marker and five bytes of the data of MCU row 6.
  damaged("cut short in the middle", [&](std::vector<uint8_t>& b) { b.resize(markers[5] + 7); });
  damaged("cut short before the end marker", [&](std::vector<uint8_t>& b) { b.resize(b.size() - 2); });

  BandPool pool(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const TargetSize& target : TargetsFor({203, 157})) {
      for (const TargetRegion& region : RegionsOf(target)) {
        const Drawing alone = Draw(c.jpeg, target, region);
        const Drawing banded = Draw(c.jpeg, target, region, ManyBands(pool));
        // The check goes one way: bands may give up where one thread still draws something, but a
        // picture from bands needs an equal one from one thread, as the comparison includes the
        // decoded flag.
        if (banded.decoded) {
          EXPECT_EQ(banded, alone) << target.width << "x" << target.height;
        }
      }
    }
  }
}

TEST(JpegRestartSlices, SlicesAreWholeRestartIntervalsOfRows) {
  page_test::JpegOptions rows1, rows3, grey;
  rows1.restartInRows = grey.restartInRows = 1;
  rows3.restartInRows = 3;
  grey.greyscale = true;
  const std::vector<uint8_t> four20Bytes = page_test::EncodeJpeg(203, 157, Detailed(), rows1);
  const std::vector<uint8_t> everyThirdBytes = page_test::EncodeJpeg(203, 157, Detailed(), rows3);
  const std::vector<uint8_t> greyBytes = page_test::EncodeJpeg(203, 157, Detailed(), grey);
  const auto four20 = JpegRestartSlices::Find(four20Bytes);
  ASSERT_TRUE(four20);
  EXPECT_EQ(four20->McuHeight(), 16);
  // 157 / 16 rounded up; greyscale below has MCUs 8 high, so 157 / 8 rounds up to 20.
  EXPECT_EQ(four20->McuRows(), 10);
  EXPECT_EQ(four20->RowsPerInterval(), 1);
  const auto everyThird = JpegRestartSlices::Find(everyThirdBytes);
  ASSERT_TRUE(everyThird);
  // The 10 rows then fall into intervals of 3, 3, 3 and 1.
  EXPECT_EQ(everyThird->RowsPerInterval(), 3);
  const auto greyscale = JpegRestartSlices::Find(greyBytes);
  ASSERT_TRUE(greyscale);
  EXPECT_EQ(greyscale->McuHeight(), 8);
  EXPECT_EQ(greyscale->McuRows(), 20);

  // A slice is a photo of its own: the rows' height, the last one short where the photo is.
  for (auto [first, end] : {std::pair{0, 3}, std::pair{3, 10}, std::pair{1, 10}, std::pair{9, 10}}) {
    const std::vector<uint8_t> slice = four20->Slice(first, end);
    // The end row is exclusive. Rows 3 to 10 give min(160, 157) - 48 = 109 lines, and the last row
    // alone gives 157 - 144 = 13.
    EXPECT_EQ(ProbeJpegSize(slice), (PhotoSize{203, std::min(end * 16, 157) - first * 16}));
    // The right size in the header does not prove the data: a decoder starting afresh expects 0xD0
    // first, while in the whole photo the first marker inside rows 3 to 10 is 0xD3.
    EXPECT_TRUE(DecodePhoto(slice, 203, std::min(end * 16, 157) - first * 16)) << first << ".." << end;
  }
}

}  // namespace
}  // namespace page_engine
