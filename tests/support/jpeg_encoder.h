#pragma once
// JPEG photographs made on the spot with libjpeg, for every test program and the benchmarks.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace test_support {

// The pixel (x, y) of a photo: 0x00RRGGBB; greyscale uses the low byte; CMYK gives C, M, Y, K in
// the bytes 3..0. The encoder asks for the pixels row by row, left to right.
using PixelSource = std::function<uint32_t(int x, int y)>;

struct JpegOptions {
  bool progressive = false;
  int quality = 92;
  bool greyscale = false;
  bool cmyk = false;
  bool adobeMarker = true;  // for CMYK: false writes plain (not inverted) CMYK without the marker
  bool fullChroma = false;  // no chroma subsampling (4:4:4) instead of libjpeg's 4:2:0
  bool halfChromaWidth = false;  // chroma subsampled across only (4:2:2)
  int restartInRows = 0;         // a restart marker after every so many rows of MCUs
  int restartInterval = 0;       // or after every so many MCUs
};

// Throws std::runtime_error when libjpeg refuses.
std::vector<uint8_t> EncodeJpeg(int width, int height, const PixelSource& pixel, const JpegOptions& options = {});

// Four flat quadrants: the colours at the quadrants' centres survive any scaling.
PixelSource Quadrants(int width, int height, uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft,
                      uint32_t bottomRight);

}  // namespace test_support
