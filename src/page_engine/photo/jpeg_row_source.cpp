/*
 * Chooses libjpeg's output colour space for a header just read, then reads rows in it, turning
 * CMYK rows into frame pixels in place, so one row buffer serves both steps.
 */
#include "page_engine/photo/jpeg_row_source.h"

#include "page_engine/frame.h"

namespace page_engine {
namespace {

// Multiplies two bytes as fractions of 255, rounded to nearest: 200 and 128 give (25600 + 127) /
// 255 = 100, and 255 leaves the other byte unchanged.
uint8_t MultiplyBytes(unsigned a, unsigned b) { return uint8_t((a * b + 127) / 255); }

}  // namespace

std::optional<bool> SetPixelOutput(jpeg_decompress_struct& info) {
  switch (info.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
      info.out_color_space = JCS_EXT_BGRX;  // straight into the frame's byte order
      return false;
    case JCS_CMYK:
    case JCS_YCCK:
      info.out_color_space = JCS_CMYK;
      return true;
    default:
      return std::nullopt;
  }
}

bool ReadRow(JpegDecompressor& d, uint32_t* row) {
  JSAMPROW pointer = reinterpret_cast<JSAMPROW>(row);
  return d.ReadRows(&pointer, 1);
}

void CmykToBgrx(uint32_t* row, int width, bool inverted) {
  for (int x = 0; x < width; ++x) {
    const auto* p = reinterpret_cast<const uint8_t*>(row + x);
    // All four bytes are read before row[x] is written, since both are the same memory.
    unsigned c = p[0], m = p[1], ye = p[2], k = p[3];
    if (!inverted) {
      // From here on 255 means no ink, so each product is the light that ink and black let
      // through.
      c = 255 - c, m = 255 - m, ye = 255 - ye, k = 255 - k;
    }
    row[x] = Rgb(MultiplyBytes(c, k), MultiplyBytes(m, k), MultiplyBytes(ye, k));
  }
}

bool JpegRowSource::NextRow(uint32_t* row) {
  if (!ReadRow(d_, row)) return false;
  if (cmyk_) CmykToBgrx(row, int(d_.Info().output_width), d_.Info().saw_Adobe_marker);
  return true;
}

}  // namespace page_engine
