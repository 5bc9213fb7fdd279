/*
 * Encodes a picture, given as a function from coordinates to a packed 32-bit pixel, into JPEG
 * bytes in memory with libjpeg. EncodeJpeg installs the error handler and the jump target first,
 * then has Compress set the options and feed one row at a time. A libjpeg error jumps back to
 * EncodeJpeg, which throws it as an exception. Quadrants makes a simple four-colour source for it.
 */
#include "support/jpeg_encoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <jpeglib.h>

namespace test_support {
namespace {

// libjpeg reports errors by calling error_exit, which must not return.
struct ErrorManager {
  // Must stay the first member: ExitWithError casts libjpeg's pointer to it back to the whole
  // struct.
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void ExitWithError(j_common_ptr info) {
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, manager->message);
  std::longjmp(manager->jump, 1);
}

// Everything with a destructor lives here, outside the frames the error jump leaves.
struct Compressor {
  jpeg_compress_struct info{};
  ErrorManager errors{};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  std::vector<JSAMPLE> row;
  // libjpeg allocates the output buffer with malloc and leaves freeing it to the caller.
  ~Compressor() {
    jpeg_destroy_compress(&info);
    std::free(buffer);
  }
};

void Compress(Compressor& state, int width, int height, const PixelSource& pixel, const JpegOptions& options) {
  jpeg_compress_struct& info = state.info;
  const int components = options.greyscale ? 1 : options.cmyk ? 4 : 3;
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &state.buffer, &state.size);
  info.image_width = JDIMENSION(width);
  info.image_height = JDIMENSION(height);
  info.input_components = components;
  info.in_color_space = options.greyscale ? JCS_GRAYSCALE : options.cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, options.quality, TRUE);
  // After jpeg_set_defaults, which turns the marker on for CMYK.
  if (options.cmyk) info.write_Adobe_marker = options.adobeMarker ? TRUE : FALSE;
  if (options.fullChroma) {
    for (int c = 0; c < info.num_components; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
  }
  // Luma goes from the default 2x2 sampling to 2x1, so chroma is halved in width but not in
  // height.
  if (options.halfChromaWidth) info.comp_info[0].v_samp_factor = 1;
  // When above zero, this overrides restart_interval.
  info.restart_in_rows = options.restartInRows;
  info.restart_interval = unsigned(options.restartInterval);
  if (options.progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  state.row.resize(size_t(width) * size_t(components));
  while (info.next_scanline < info.image_height) {
    const int y = int(info.next_scanline);
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixel(x, y);
      JSAMPLE* out = state.row.data() + size_t(x) * size_t(components);
      if (options.greyscale) {
        out[0] = JSAMPLE(p);
      } else if (options.cmyk) {
        const uint8_t inks[4] = {uint8_t(p >> 24), uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
        // With the marker, inks are stored inverted: 0xFF000000 is written as 0, 255, 255, 255.
        for (int i = 0; i < 4; ++i) out[i] = options.adobeMarker ? JSAMPLE(255 - inks[i]) : JSAMPLE(inks[i]);
      } else {
        out[0] = JSAMPLE(p >> 16), out[1] = JSAMPLE(p >> 8), out[2] = JSAMPLE(p);
      }
    }
    JSAMPROW rows[1] = {state.row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  // Only now are the buffer pointer and size final.
  jpeg_finish_compress(&info);
}

}  // namespace

std::vector<uint8_t> EncodeJpeg(int width, int height, const PixelSource& pixel, const JpegOptions& options) {
  const auto state = std::make_unique<Compressor>();
  state->info.err = jpeg_std_error(&state->errors.base);
  state->errors.base.error_exit = ExitWithError;
  // The jump target must be set before any libjpeg call that can fail.
  if (setjmp(state->errors.jump)) throw std::runtime_error(std::string("JPEG encoding: ") + state->errors.message);
  Compress(*state, width, height, pixel, options);
  return std::vector<uint8_t>(state->buffer, state->buffer + state->size);
}

PixelSource Quadrants(int width, int height, uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft,
                      uint32_t bottomRight) {
  return [=](int x, int y) {
    // An odd middle column or row goes right or down: at width 5, columns 0 and 1 are left.
    const bool right = x >= width / 2, bottom = y >= height / 2;
    return bottom ? (right ? bottomRight : bottomLeft) : (right ? topRight : topLeft);
  };
}

}  // namespace test_support
