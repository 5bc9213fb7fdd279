/*
 * Decodes a whole JPEG through the plain libjpeg calls, row by row straight into the caller's
 * pixels.
 */
#include "support/plain_libjpeg.h"

#include <cstdio>

#include <jpeglib.h>

namespace test_support {

DecodedSize DecodeWithPlainLibjpeg(const std::vector<uint8_t>& jpeg, std::vector<uint32_t>& pixels,
                                   int scaleNumerator) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr error{};
  // The standard error handler ends the process on a fatal error, so the input must be a valid
  // JPEG.
  info.err = jpeg_std_error(&error);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGRX;
  info.scale_num = unsigned(scaleNumerator);
  info.scale_denom = 8;
  jpeg_start_decompress(&info);
  // The output size is known only after the start and rounds up: 1001 pixels at 4/8 become 501.
  const size_t count = size_t(info.output_width) * info.output_height;
  // A larger vector keeps old pixels past `count`; go by the returned size.
  if (pixels.size() < count) pixels.resize(count);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels.data() + size_t(info.output_scanline) * info.output_width);
    jpeg_read_scanlines(&info, &row, 1);
  }
  const DecodedSize size{int(info.output_width), int(info.output_height)};
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return size;
}

}  // namespace test_support
