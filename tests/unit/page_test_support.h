#pragma once
// Helpers of the page engine tests: the pages the show writes, JPEG photos made on the spot,
// fixture files and a temporary folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "page_engine/frame.h"

namespace page_test {

// The show's Page-Exit elements, as it writes them.
inline std::string RevealMeta(int transition) {
  return "<meta http-equiv=Page-Exit content=revealTrans(Duration=3,transition=" + std::to_string(transition) + ")>";
}
inline std::string BlendMeta() { return "<meta http-equiv=Page-Exit content=blendTrans(Duration=3)>"; }

inline std::string BlankPage(const std::string& meta) {
  return "<html><head>" + meta +
         "</head><body oncontextmenu=\"return false;\" "
         "style=\"margin-top:0;margin-left:0;margin-bottom:0;margin-right:0\" bgcolor=\"#000000\"></body></html>";
}

// The slide page for a window of width x height showing the photo file `photoPath`.
inline std::string SlidePage(const std::string& meta, int width, int height, const std::string& photoPath,
                             bool fillHeight) {
  return "<html><head>" + meta +
         "</head><body oncontextmenu=\"return false;\" "
         "style=\"margin-top:0;margin-left:0;margin-bottom:0;margin-right:0\" bgcolor=\"#000000\">"
         "<table cellspacing=\"0\" cellpadding=\"0\" border=\"0\" width=\"" +
         std::to_string(width + 1) + "\" height=\"" + std::to_string(height + 1) +
         "\" style=\"overflow:hidden\"><tr><td width=\"" + std::to_string(width) + "\" height=\"" +
         std::to_string(height) + "\" style=\"overflow:hidden\"><div align=\"center\" style=\"overflow:hidden\">" +
         "<img src=\"" + photoPath + "\" " + (fillHeight ? "height=\"100%\"" : "width=\"100%\"") +
         "></div></td></tr></table></body></html>";
}

// The show's fit test: the photo fills the window's height when, scaled to it, it is narrower
// than the window (the scaled width rounded with halves to even).
inline bool FitsByHeight(int windowWidth, int windowHeight, int photoWidth, int photoHeight) {
  const double scaled = std::nearbyint(double(windowHeight) / photoHeight * photoWidth);
  return windowWidth > scaled;
}

struct JpegOptions {
  bool progressive = false;
  int quality = 92;
  bool greyscale = false;
  bool cmyk = false;          // pixel() then gives C, M, Y, K in the bytes 3..0
  bool adobeMarker = true;    // for CMYK: false writes plain (not inverted) CMYK without the marker
};

// Encodes a photo whose pixel (x, y) is pixel(x, y): 0x00RRGGBB (greyscale: the low byte).
inline std::vector<uint8_t> EncodeJpeg(int width, int height, const std::function<uint32_t(int, int)>& pixel,
                                       const JpegOptions& options = {}) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = JDIMENSION(width);
  info.image_height = JDIMENSION(height);
  info.input_components = options.greyscale ? 1 : options.cmyk ? 4 : 3;
  info.in_color_space = options.greyscale ? JCS_GRAYSCALE : options.cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, options.quality, TRUE);
  if (options.cmyk) info.write_Adobe_marker = options.adobeMarker ? TRUE : FALSE;
  if (options.progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(size_t(width) * size_t(info.input_components));
  while (info.next_scanline < info.image_height) {
    const int y = int(info.next_scanline);
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixel(x, y);
      uint8_t* out = row.data() + size_t(x) * size_t(info.input_components);
      if (options.greyscale) {
        out[0] = uint8_t(p);
      } else if (options.cmyk) {
        const uint8_t inks[4] = {uint8_t(p >> 24), uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
        for (int i = 0; i < 4; ++i) out[i] = options.adobeMarker ? uint8_t(255 - inks[i]) : inks[i];
      } else {
        out[0] = uint8_t(p >> 16), out[1] = uint8_t(p >> 8), out[2] = uint8_t(p);
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<uint8_t> bytes(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return bytes;
}

// Four flat quadrants: the colours at the quadrants' centres survive any scaling.
inline std::function<uint32_t(int, int)> Quadrants(int width, int height, uint32_t topLeft, uint32_t topRight,
                                                   uint32_t bottomLeft, uint32_t bottomRight) {
  return [=](int x, int y) {
    const bool right = x >= width / 2, bottom = y >= height / 2;
    return bottom ? (right ? bottomRight : bottomLeft) : (right ? topRight : topLeft);
  };
}

inline int Channel(uint32_t pixel, int shift) { return int((pixel >> shift) & 0xFF); }

// True when every channel differs by at most `tolerance` and the fourth byte is 0.
inline ::testing::AssertionResult NearColour(uint32_t actual, uint32_t expected, int tolerance) {
  if ((actual >> 24) != 0) return ::testing::AssertionFailure() << "fourth byte set in " << std::hex << actual;
  for (int shift : {16, 8, 0}) {
    if (std::abs(Channel(actual, shift) - Channel(expected, shift)) > tolerance) {
      return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
  }
  return ::testing::AssertionSuccess();
}

// The source tree as this program sees it: under Wine the Unix root is drive Z:.
inline std::string SourceDir() {
#ifdef _WIN32
  if (DUSK_SOURCE_DIR[0] == '/') return std::string("Z:") + DUSK_SOURCE_DIR;
#endif
  return DUSK_SOURCE_DIR;
}

inline std::vector<uint8_t> ReadFixture(const std::string& name) {
  std::ifstream in(SourceDir() + "/tests/unit/data/" + name, std::ios::binary);
  EXPECT_TRUE(in) << "fixture " << name;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class TempDir {
 public:
  TempDir() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() / ("dusk_page_test_" + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}
inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace page_test
