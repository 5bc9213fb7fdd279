// JPEG pictures decoded for the dialog's picture controls.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "config/jpeg_bitmap.h"
#include "support/jpeg_encoder.h"
#include "ui/ui_error.h"

namespace {

// Pictures of flat colour blocks, compressed at full quality so that decoding gives the colours
// back within a few levels.
std::vector<uint8_t> Encode(int width, int height, const test_support::PixelSource& pixel,
                            test_support::JpegOptions options = {}) {
  options.quality = 100;
  return test_support::EncodeJpeg(width, height, pixel, options);
}

// Left half red, right half blue.
test_support::PixelSource RedBluePicture(int width) {
  return [width](int x, int) { return x < width / 2 ? 0xDC1E14u : 0x141EE6u; };
}

struct Pixels {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  std::vector<uint8_t> bgr;  // rows top-down, padded to 4 bytes
  int stride = 0;
  RGBQUAD At(int x, int y) const {
    const uint8_t* p = &bgr[static_cast<size_t>(y * stride + x * 3)];
    return {p[0], p[1], p[2], 0};
  }
};

Pixels Read(HBITMAP bitmap) {
  DIBSECTION section{};
  EXPECT_EQ(GetObjectA(bitmap, sizeof section, &section), static_cast<int>(sizeof section)) << "a DIB section";
  Pixels pixels;
  pixels.width = section.dsBm.bmWidth;
  pixels.height = section.dsBm.bmHeight;
  pixels.bitsPerPixel = section.dsBm.bmBitsPixel;
  pixels.stride = section.dsBm.bmWidthBytes;
  const auto* bits = static_cast<const uint8_t*>(section.dsBm.bmBits);
  pixels.bgr.assign(bits, bits + static_cast<size_t>(pixels.stride) * pixels.height);
  return pixels;
}

void ExpectNear(RGBQUAD pixel, int red, int green, int blue) {
  EXPECT_NEAR(pixel.rgbRed, red, 6);
  EXPECT_NEAR(pixel.rgbGreen, green, 6);
  EXPECT_NEAR(pixel.rgbBlue, blue, 6);
}

TEST(JpegBitmapTest, ColourPictureKeepsItsSizeColoursAndOrientation) {
  const int width = 35, height = 32;
  // 3 pixels wider than a multiple of 4, so rows need padding. The top half green, so an
  // upside-down bitmap shows (bands of whole 16-row blocks, so that chroma subsampling does not
  // mix them).
  const test_support::PixelSource redBlue = RedBluePicture(width);
  const auto pixel = [&](int x, int y) { return y < 16 ? 0x14D214u : redBlue(x, y); };
  ui::UniqueBitmap bitmap = config::DecodeJpegToBitmap(Encode(width, height, pixel));
  Pixels read = Read(bitmap.get());
  EXPECT_EQ(read.width, width);
  EXPECT_EQ(read.height, height);
  EXPECT_EQ(read.bitsPerPixel, 24);
  ExpectNear(read.At(2, 4), 20, 210, 20);
  ExpectNear(read.At(4, 26), 220, 30, 20);
  ExpectNear(read.At(width - 3, 26), 20, 30, 230);
}

TEST(JpegBitmapTest, GreyscalePictureComesOutInColourFormat) {
  const int width = 16, height = 8;
  test_support::JpegOptions greyscale;
  greyscale.greyscale = true;
  ui::UniqueBitmap bitmap = config::DecodeJpegToBitmap(Encode(
      width, height, [](int, int) { return 100u; }, greyscale));
  Pixels read = Read(bitmap.get());
  EXPECT_EQ(read.bitsPerPixel, 24);
  ExpectNear(read.At(5, 5), 100, 100, 100);
}

TEST(JpegBitmapTest, DataThatIsNoColourPictureIsAnError) {
  const std::vector<uint8_t> good = Encode(16, 16, RedBluePicture(16));
  test_support::JpegOptions cmyk;
  cmyk.cmyk = true;
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
      {"empty", {}},
      {"not a JPEG", {'P', 'N', 'G', 0, 1, 2, 3, 4}},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
      {"CMYK", Encode(
                   16, 16, [](int, int) { return 0x3C3C3C3Cu; }, cmyk)},
  };
  for (const auto& [what, bytes] : cases) {
    try {
      config::DecodeJpegToBitmap(bytes);
      ADD_FAILURE() << what << ": decoded";
    } catch (const ui::UiError& error) {
      EXPECT_EQ(std::string(error.what()).rfind("JPEG error: ", 0), 0u) << what << ": " << error.what();
    }
  }
}

}  // namespace
