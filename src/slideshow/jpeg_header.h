#pragma once
// The pixel size of a JPEG stream from its header (jpeg_read_header only; nothing is decoded).
#include <cstdint>
#include <span>

namespace slideshow {

struct JpegSize {
  int width = 0;
  int height = 0;
};

// Throws std::runtime_error with libjpeg's message when the header cannot be read.
JpegSize ReadJpegSize(std::span<const uint8_t> bytes);

}  // namespace slideshow
