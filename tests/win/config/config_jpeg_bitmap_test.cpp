// JPEG pictures decoded for the dialog's picture controls.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "config/jpeg_bitmap.h"
#include "ui/ui_error.h"

namespace {

// A small picture of flat colour blocks, compressed at full quality so that decoding gives the
// colours back within a few levels.
std::vector<uint8_t> EncodeJpeg(int width, int height, int components, J_COLOR_SPACE space,
                                const std::vector<uint8_t>& pixels) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = space;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(&pixels[info.next_scanline * static_cast<size_t>(width * components)]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<uint8_t> bytes(buffer, buffer + size);
  free(buffer);
  return bytes;
}

// Left half red, right half blue; 3 pixels wider than a multiple of 4 so rows need padding.
std::vector<uint8_t> RedBluePicture(int width, int height) {
  std::vector<uint8_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bool left = x < width / 2;
      pixels.insert(pixels.end(), {static_cast<uint8_t>(left ? 220 : 20), 30, static_cast<uint8_t>(left ? 20 : 230)});
    }
  }
  return pixels;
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
  std::vector<uint8_t> pixels = RedBluePicture(width, height);
  // The top half green, so an upside-down bitmap shows (bands of whole 16-row blocks, so that
  // chroma subsampling does not mix them).
  for (size_t i = 0; i < static_cast<size_t>(width * 16); ++i) {
    pixels[i * 3] = 20;
    pixels[i * 3 + 1] = 210;
    pixels[i * 3 + 2] = 20;
  }
  ui::UniqueBitmap bitmap = config::DecodeJpegToBitmap(EncodeJpeg(width, height, 3, JCS_RGB, pixels));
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
  std::vector<uint8_t> grey(static_cast<size_t>(width * height), 100);
  ui::UniqueBitmap bitmap = config::DecodeJpegToBitmap(EncodeJpeg(width, height, 1, JCS_GRAYSCALE, grey));
  Pixels read = Read(bitmap.get());
  EXPECT_EQ(read.bitsPerPixel, 24);
  ExpectNear(read.At(5, 5), 100, 100, 100);
}

TEST(JpegBitmapTest, DataThatIsNoColourPictureIsAnError) {
  const std::vector<uint8_t> good = EncodeJpeg(16, 16, 3, JCS_RGB, RedBluePicture(16, 16));
  std::vector<uint8_t> cmyk(16 * 16 * 4, 60);
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
      {"empty", {}},
      {"not a JPEG", {'P', 'N', 'G', 0, 1, 2, 3, 4}},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
      {"CMYK", EncodeJpeg(16, 16, 4, JCS_CMYK, cmyk)},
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
