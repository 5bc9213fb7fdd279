// Photo decoding: the JPEG flavours, DCT scale choice, resampling and every way a file can be bad.
#include "page_engine/photo/photo_decoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "page_engine/photo/photo_resampler.h"
#include "support/page_test_support.h"
#include "support/plain_libjpeg.h"

namespace page_engine {
namespace {

using page_test::NearColour;
using page_test::Quadrants;

constexpr uint32_t kRed = 0xFF0000, kLime = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// The colour at the centre of each quadrant of a decoded photo.
void ExpectQuadrants(const Frame& frame, const uint32_t (&colours)[4], int tolerance, const std::string& what) {
  const int xs[2] = {frame.width / 4, frame.width * 3 / 4};
  const int ys[2] = {frame.height / 4, frame.height * 3 / 4};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(NearColour(frame.At(xs[i % 2], ys[i / 2]), colours[i], tolerance))
        << what << " at quadrant " << i << ", " << frame.width << "x" << frame.height;
  }
}

struct FixtureCase {
  const char* file;
  uint32_t quadrants[4];
};

const FixtureCase kFixtures[] = {
    {"photo_baseline.jpg", {kRed, kLime, kBlue, kWhite}},
    {"photo_progressive.jpg", {kRed, kLime, kBlue, kWhite}},
    {"photo_grey.jpg", {0x000000, 0x555555, 0xAAAAAA, 0xFFFFFF}},
    {"photo_cmyk_adobe.jpg", {kRed, kLime, kBlue, kWhite}},  // inverted YCCK with an Adobe marker
};

TEST(PhotoDecoder, FixturesAtManySizes) {
  // Exact, reduced by DCT alone (32x24 = 4/8, 8x6 = 1/8), enlarged by the resampler alone,
  // and every mix of DCT scaling and resampling in between, also with a changed aspect.
  const PhotoSize sizes[] = {{64, 48}, {32, 24}, {8, 6}, {128, 96}, {100, 75}, {17, 13}, {1000, 750}, {90, 30}, {1, 1}};
  for (const FixtureCase& fixture : kFixtures) {
    const auto bytes = page_test::ReadFixture(fixture.file);
    EXPECT_EQ(ProbeJpegSize(bytes), (PhotoSize{64, 48})) << fixture.file;
    for (PhotoSize size : sizes) {
      const auto frame = DecodePhoto(bytes, size.width, size.height);
      ASSERT_TRUE(frame) << fixture.file << " at " << size.width << "x" << size.height;
      ASSERT_EQ(frame->width, size.width);
      ASSERT_EQ(frame->height, size.height);
      if (size.width >= 8) ExpectQuadrants(*frame, fixture.quadrants, 12, fixture.file);
    }
  }
}

// libjpeg with its own memory manager, at full size: the pixels the decoder must give.
Frame DecodeWithPlainLibjpeg(const std::vector<uint8_t>& jpeg) {
  std::vector<uint32_t> pixels;
  const test_support::DecodedSize size = test_support::DecodeWithPlainLibjpeg(jpeg, pixels);
  Frame frame(size.width, size.height);
  for (size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = pixels[i] & 0x00FFFFFFu;
  return frame;
}

// Progressive photos keep their coefficients in memory the decoder reuses from one photo to the
// next: a photo decoded after a larger, a smaller and a different one is still exactly libjpeg's.
TEST(PhotoDecoder, ProgressivePhotosInReusedMemoryAreLibjpegsPixels) {
  page_test::JpegOptions progressive;
  progressive.progressive = true;
  const auto photo = [&](int width, int height, uint32_t seed) {
    return page_test::EncodeJpeg(
        width, height,
        [seed](int x, int y) { return ((uint32_t(x * 7 + y * 3) * seed) ^ uint32_t(x * y)) & 0xFFFFFFu; }, progressive);
  };
  const std::vector<uint8_t> photos[] = {photo(301, 203, 2654435761u), photo(640, 480, 40503u), photo(301, 203, 97u),
                                         photo(64, 48, 12345u), photo(301, 203, 2654435761u)};
  for (const auto& bytes : photos) {
    const Frame expected = DecodeWithPlainLibjpeg(bytes);
    const auto frame = DecodePhoto(bytes, expected.width, expected.height);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->pixels, expected.pixels) << expected.width << "x" << expected.height;
  }
}

// libjpeg's own C, M, Y, K bytes of a CMYK photo at full size, turned into light as a printer's inks
// take it away: each colour is (255 - ink) (255 - black) / 255, rounded to the nearest level. With
// an Adobe marker the bytes are stored inverted, as the light itself.
Frame CmykThroughPlainLibjpeg(const std::vector<uint8_t>& jpeg, bool inverted) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_CMYK;
  jpeg_start_decompress(&info);
  Frame frame(int(info.output_width), int(info.output_height));
  std::vector<uint8_t> row(size_t(info.output_width) * 4);
  while (info.output_scanline < info.output_height) {
    const int y = int(info.output_scanline);
    JSAMPROW pointer = row.data();
    jpeg_read_scanlines(&info, &pointer, 1);
    for (int x = 0; x < frame.width; ++x) {
      const auto light = [&](int i) {
        const int stored = row[size_t(x) * 4 + size_t(i)];
        return inverted ? stored : 255 - stored;
      };
      const auto times = [&](int i) { return uint32_t(std::lround(light(i) * light(3) / 255.0)); };
      frame.Row(y)[x] = Rgb(uint8_t(times(0)), uint8_t(times(1)), uint8_t(times(2)));
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return frame;
}

TEST(PhotoDecoder, PlainAndInvertedCmyk) {
  // C, M, Y, K inks: cyan, magenta, yellow, 50 % black.
  const uint32_t inks[4] = {0xFF000000, 0x00FF0000, 0x0000FF00, 0x00000080};
  const uint32_t expected[4] = {0x00FFFF, 0xFF00FF, 0xFFFF00, 0x7F7F7F};
  for (bool adobe : {true, false}) {
    page_test::JpegOptions options;
    options.cmyk = true;
    options.adobeMarker = adobe;
    const auto bytes = page_test::EncodeJpeg(64, 48, Quadrants(64, 48, inks[0], inks[1], inks[2], inks[3]), options);
    const auto frame = DecodePhoto(bytes, 64, 48);
    ASSERT_TRUE(frame);
    ExpectQuadrants(*frame, expected, 8, adobe ? "Adobe CMYK" : "plain CMYK");
  }
  // Every level of ink and black, exactly as libjpeg decodes them.
  for (bool adobe : {true, false}) {
    page_test::JpegOptions options;
    options.cmyk = true;
    options.adobeMarker = adobe;
    const auto bytes = page_test::EncodeJpeg(
        256, 64,
        [](int x, int y) {
          return uint32_t(x) << 24 | uint32_t(255 - x) << 16 | uint32_t(x ^ y) << 8 | uint32_t(y * 4);
        },
        options);
    const auto frame = DecodePhoto(bytes, 256, 64);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->pixels, CmykThroughPlainLibjpeg(bytes, adobe).pixels) << (adobe ? "Adobe CMYK" : "plain CMYK");
  }
}

TEST(PhotoDecoder, OddSizesAndProgressiveFromLibjpeg) {
  for (bool progressive : {false, true}) {
    page_test::JpegOptions options;
    options.progressive = progressive;
    const auto bytes = page_test::EncodeJpeg(36, 28, Quadrants(36, 28, kRed, kLime, kBlue, kWhite), options);
    EXPECT_EQ(ProbeJpegSize(bytes), (PhotoSize{36, 28}));
    const auto frame = DecodePhoto(bytes, 987, 768);  // the show's tiny photo, enlarged 27-fold
    ASSERT_TRUE(frame);
    const uint32_t colours[4] = {kRed, kLime, kBlue, kWhite};
    ExpectQuadrants(*frame, colours, 12, progressive ? "progressive" : "baseline");
  }
}

struct ScaleCase {
  PhotoSize source;
  TargetSize target;
  int numerator;
  PhotoSize decoded;
};

TEST(PhotoDecoder, DctScaleIsTheSmallestFastOneNearTheTarget) {
  const ScaleCase cases[] = {
      {{1024, 768}, {1024, 768}, 8, {1024, 768}},
      {{1024, 768}, {1440, 1080}, 8, {1024, 768}},  // enlarging: the resampler's job
      {{1024, 768}, {1023, 768}, 8, {1024, 768}},
      {{1024, 768}, {149, 112}, 2, {256, 192}},       // the preview
      {{6000, 4000}, {3240, 2160}, 4, {3000, 2000}},  // a 4K screen: 4/8, enlarged by 1.08
      {{6000, 4000}, {3428, 2285}, 4, {3000, 2000}},  // 3000 is still 7/8 of 3428 ...
      {{6000, 4000}, {3429, 2285}, 8, {6000, 4000}},  // ... but not of 3429
      {{6000, 4000}, {3428, 2286}, 8, {6000, 4000}},  // either axis can decide
      {{5600, 4000}, {3200, 2000}, 4, {2800, 2000}},  // exactly 7/8 of the width is enough ...
      {{4000, 5600}, {2000, 3200}, 4, {2000, 2800}},  // ... and of the height
      {{6000, 4000}, {1620, 1080}, 2, {1500, 1000}},
      {{6000, 4000}, {750, 500}, 1, {750, 500}},
      {{6000, 4000}, {5250, 3500}, 8, {6000, 4000}},  // 5/8 .. 7/8 would fit but are slow
      {{1001, 1001}, {126, 126}, 1, {126, 126}},      // libjpeg rounds scaled sizes up
      {{36, 28}, {987, 768}, 8, {36, 28}},
  };
  for (const ScaleCase& c : cases) {
    const auto scale = ChooseDctScale(c.source, c.target);
    ASSERT_TRUE(scale);
    EXPECT_EQ(scale->scaleNumerator, c.numerator)
        << c.source.width << "x" << c.source.height << " to " << c.target.width << "x" << c.target.height;
    EXPECT_EQ(scale->decodedSize, c.decoded);
  }
}

TEST(PhotoDecoder, DctScaleStepsDownToStayInsideThePixelLimit) {
  // 20000 x 15000 at 8/8 is 300 MP; 4/8 is the largest scale within 100 MP.
  const auto scale = ChooseDctScale({20000, 15000}, {40000, 30000});
  ASSERT_TRUE(scale);
  EXPECT_EQ(scale->scaleNumerator, 4);
  PhotoLimits tiny;
  tiny.maxPixels = 10;
  EXPECT_FALSE(ChooseDctScale({1000, 1000}, {10, 10}, tiny));
}

// What libjpeg-turbo itself makes of a scale: the choice above must predict it.
PhotoSize LibjpegScaledSize(const std::vector<uint8_t>& bytes, int numerator) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  info.scale_num = unsigned(numerator);
  info.scale_denom = 8;
  jpeg_calc_output_dimensions(&info);
  const PhotoSize size{int(info.output_width), int(info.output_height)};
  jpeg_destroy_decompress(&info);
  return size;
}

TEST(PhotoDecoder, DctScaleAgreesWithLibjpeg) {
  const auto bytes = page_test::EncodeJpeg(37, 29, [](int x, int y) { return uint32_t(x * 7 + y * 3) * 0x010101u; });
  for (int n : {1, 2, 4, 8}) {
    const PhotoSize expected = LibjpegScaledSize(bytes, n);
    const auto scale = ChooseDctScale({37, 29}, {expected.width, expected.height});
    ASSERT_TRUE(scale);
    EXPECT_EQ(scale->scaleNumerator, n);
    EXPECT_EQ(scale->decodedSize, expected) << n;
  }
}

// A frame with detail everywhere, so that any misplaced pixel shows.
std::vector<uint8_t> DetailedPhoto(int width, int height) {
  return page_test::EncodeJpeg(
      width, height, [](int x, int y) { return Rgb(uint8_t(x * 5 + y), uint8_t(x * y), uint8_t(255 - y * 3)); });
}

TEST(PhotoDecoder, RegionIsTheCropOfTheWholeDecode) {
  const auto bytes = DetailedPhoto(80, 60);
  struct {
    TargetSize target;
    TargetRegion region;
  } cases[] = {
      {{80, 60}, {10, 5, 30, 20}},     // exact size: a plain crop
      {{123, 91}, {0, 0, 123, 91}},    // resampled, whole
      {{123, 91}, {40, 30, 50, 40}},   // resampled, inside
      {{123, 91}, {100, 80, 23, 11}},  // resampled, the bottom-right corner
      {{40, 30}, {5, 7, 20, 10}},      // DCT 4/8 exactly, a crop
  };
  for (const auto& c : cases) {
    const auto whole = DecodePhoto(bytes, int(c.target.width), int(c.target.height));
    ASSERT_TRUE(whole);
    Frame part(c.region.width, c.region.height, 0xDEADBEEF);
    const PixelSink sink{part.pixels.data(), part.width, part.height, size_t(part.width)};
    ASSERT_TRUE(DecodePhotoRegion(bytes, c.target, c.region, sink));
    int mismatches = 0;
    for (int y = 0; y < part.height; ++y) {
      for (int x = 0; x < part.width; ++x) {
        // The resampler works in floating point; a crop may differ from the whole in the last bit.
        if (!NearColour(part.At(x, y), whole->At(int(c.region.left) + x, int(c.region.top) + y), 1)) ++mismatches;
      }
    }
    EXPECT_EQ(mismatches, 0) << c.target.width << "x" << c.target.height << " region at " << c.region.left << ","
                             << c.region.top;
  }
}

TEST(PhotoDecoder, WritesIntoARowOfALargerFrame) {
  const auto bytes = page_test::ReadFixture("photo_baseline.jpg");
  Frame frame(200, 100, 0x123456);
  const PixelSink sink{frame.Row(10) + 20, 64, 48, size_t(frame.width)};
  ASSERT_TRUE(DecodePhotoRegion(bytes, {64, 48}, {0, 0, 64, 48}, sink));
  EXPECT_EQ(frame.At(19, 30), 0x123456u);
  EXPECT_EQ(frame.At(84, 30), 0x123456u);
  EXPECT_EQ(frame.At(30, 9), 0x123456u);
  EXPECT_EQ(frame.At(30, 58), 0x123456u);
  EXPECT_TRUE(NearColour(frame.At(20 + 16, 10 + 12), kRed, 12));
  EXPECT_TRUE(NearColour(frame.At(20 + 48, 10 + 36), kWhite, 12));
}

// Sets the height and width in the first SOF marker.
std::vector<uint8_t> WithDeclaredSize(std::vector<uint8_t> bytes, int width, int height) {
  for (size_t i = 0; i + 9 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && (bytes[i + 1] == 0xC0 || bytes[i + 1] == 0xC2)) {
      bytes[i + 5] = uint8_t(height >> 8), bytes[i + 6] = uint8_t(height);
      bytes[i + 7] = uint8_t(width >> 8), bytes[i + 8] = uint8_t(width);
      return bytes;
    }
  }
  ADD_FAILURE() << "no SOF marker";
  return bytes;
}

size_t ScanStart(const std::vector<uint8_t>& bytes) {
  for (size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xDA) return i;
  }
  return bytes.size();
}

TEST(PhotoDecoder, BadFilesAreNoPicture) {
  const auto baseline = DetailedPhoto(64, 48);
  page_test::JpegOptions progressiveOptions;
  progressiveOptions.progressive = true;
  const auto progressive =
      page_test::EncodeJpeg(64, 48, Quadrants(64, 48, kRed, kLime, kBlue, kWhite), progressiveOptions);
  const size_t scan = ScanStart(baseline);
  const size_t headerEnd = scan + 2 + size_t(baseline[scan + 2] << 8 | baseline[scan + 3]);  // through SOS

  auto corrupted = baseline;
  for (size_t i = scan + 20; i < corrupted.size() - 2; i += 7) corrupted[i] = 0xFF;  // markers inside the data

  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"not a JPEG", std::vector<uint8_t>(500, 0x42)},
      {"only the start marker", {0xFF, 0xD8}},
      {"header only", std::vector<uint8_t>(baseline.begin(), baseline.begin() + long(headerEnd))},
      {"cut in the scan",
       std::vector<uint8_t>(baseline.begin(), baseline.begin() + long(scan + (baseline.size() - scan) / 2))},
      {"last data bytes missing", std::vector<uint8_t>(baseline.begin(), baseline.end() - 6)},
      {"end marker missing", std::vector<uint8_t>(baseline.begin(), baseline.end() - 2)},
      {"progressive cut",
       std::vector<uint8_t>(progressive.begin(), progressive.begin() + long(progressive.size() * 2 / 3))},
      {"corrupt data", corrupted},
      {"declared 40000 wide", WithDeclaredSize(baseline, 40000, 48)},
      {"declared 20000 x 20000 (400 MP)", WithDeclaredSize(baseline, 20000, 20000)},
      {"declared 0 high", WithDeclaredSize(baseline, 64, 0)},
  };
  for (const auto& c : cases) {
    Frame frame(50, 40);
    const PixelSink sink{frame.pixels.data(), 50, 40, 50};
    EXPECT_FALSE(DecodePhotoRegion(c.bytes, {50, 40}, {0, 0, 50, 40}, sink)) << c.what;
    EXPECT_FALSE(DecodePhoto(c.bytes, 64, 48)) << c.what;
  }
  // A truncated file still has a readable header: the slideshow can learn its size.
  EXPECT_EQ(ProbeJpegSize(std::vector<uint8_t>(baseline.begin(), baseline.begin() + long(headerEnd))),
            (PhotoSize{64, 48}));
  EXPECT_FALSE(ProbeJpegSize(std::vector<uint8_t>(baseline.begin(), baseline.begin() + long(scan))));
  EXPECT_FALSE(ProbeJpegSize(std::vector<uint8_t>{0xFF, 0xD8}));
  EXPECT_FALSE(ProbeJpegSize({}));
}

TEST(PhotoDecoder, BytesAfterTheEndMarkerDoNotMatter) {
  auto withTrailer = DetailedPhoto(64, 48);
  withTrailer.insert(withTrailer.end(), 100, 0xFF);
  EXPECT_TRUE(DecodePhoto(withTrailer, 64, 48));
}

TEST(PhotoDecoder, LimitsAreEnforced) {
  // Made here, not read from the fixtures: a fixture's recoding learned by another test in this
  // process would be decoded instead, in one scan.
  page_test::JpegOptions progressiveOptions;
  progressiveOptions.progressive = true;
  const auto progressive =
      page_test::EncodeJpeg(64, 48, Quadrants(64, 48, kBlue, kWhite, kRed, kLime), progressiveOptions);
  ASSERT_TRUE(DecodePhoto(progressive, 64, 48));

  PhotoLimits fewScans;
  fewScans.maxScans = 2;
  EXPECT_FALSE(DecodePhoto(progressive, 64, 48, fewScans));

  // A progressive photo keeps all its coefficients: 640 x 480 x 1.5 x 2 bytes do not fit in 64 KiB.
  const auto larger =
      page_test::EncodeJpeg(640, 480, Quadrants(640, 480, kRed, kLime, kBlue, kWhite), progressiveOptions);
  ASSERT_TRUE(DecodePhoto(larger, 64, 48));
  PhotoLimits littleMemory;
  littleMemory.maxDecoderMemory = 64 * 1024;
  EXPECT_FALSE(DecodePhoto(larger, 64, 48, littleMemory));

  PhotoLimits fewPixels;
  fewPixels.maxPixels = 64 * 48 - 1;
  EXPECT_FALSE(DecodePhoto(progressive, 8, 6, fewPixels));
  PhotoLimits narrow;
  narrow.maxSide = 63;
  EXPECT_FALSE(DecodePhoto(progressive, 8, 6, narrow));

  // A target beyond the resampler's range is refused, not wrapped around.
  Frame frame(10, 10);
  const PixelSink sink{frame.pixels.data(), 10, 10, 10};
  EXPECT_FALSE(DecodePhotoRegion(progressive, {kMaxTargetSide + 1, 10}, {0, 0, 10, 10}, sink));
}

TEST(PhotoDecoder, RegionsOutsideTheTargetAreRefused) {
  const auto bytes = page_test::ReadFixture("photo_baseline.jpg");
  Frame frame(10, 10);
  const PixelSink sink{frame.pixels.data(), 10, 10, 10};
  EXPECT_FALSE(DecodePhotoRegion(bytes, {64, 48}, {60, 0, 10, 10}, sink));
  EXPECT_FALSE(DecodePhotoRegion(bytes, {64, 48}, {-1, 0, 10, 10}, sink));
  EXPECT_FALSE(DecodePhotoRegion(bytes, {64, 48}, {0, 0, 5, 10}, sink));  // sink of another size
  EXPECT_FALSE(DecodePhotoRegion(bytes, {0, 48}, {0, 0, 10, 10}, sink));
  EXPECT_FALSE(DecodePhoto(bytes, 0, 10));
}

}  // namespace
}  // namespace page_engine
