/*
 * Encodes a gradient image to JPEG in memory, one scanline at a time, and returns the bytes.
 */
#include "slideshow_fixtures.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace testing_fixtures {

std::vector<uint8_t> TinyJpeg(int width, int height, bool progressive) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // The standard handler exits the process on a fatal error, so both dimensions must be at least
  // 1.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // Defaults depend on the input colour space, so that is set first.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(size_t(width) * 3);
  while (info.next_scanline < info.image_height) {
    for (int x = 0; x < width; ++x) {
      // Red runs from 0 to 255 across the row; a width of 1 divides by 1 instead of 0.
      row[size_t(x) * 3 + 0] = static_cast<unsigned char>(x * 255 / (width > 1 ? width - 1 : 1));
      row[size_t(x) * 3 + 1] = static_cast<unsigned char>(info.next_scanline * 255 / (height > 1 ? height - 1 : 1));
      row[size_t(x) * 3 + 2] = 96;
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  // jpeg_mem_dest allocated the buffer and jpeg_destroy_compress does not release it, hence the
  // copy here and the free below.
  std::vector<uint8_t> bytes(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return bytes;
}

}  // namespace testing_fixtures
