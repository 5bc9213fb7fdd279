/*
 * Decodes a whole JPEG from memory into packed RGB rows with libjpeg, turning fatal errors into a
 * failed result with a message. Warnings do not stop the decoding but are counted, so a damaged
 * file can come back decoded with a count above zero.
 */
#include "jpeg_probe.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

// libjpeg reports fatal errors through error_exit, which must not return: jump back to the probe.
struct ProbeErrors {
  // Must stay the first member: the callbacks cast the library's pointer to it back to the whole
  // struct.
  jpeg_error_mgr manager;
  std::jmp_buf fatal;
  int warnings;
  char message[JMSG_LENGTH_MAX];
};

void OnFatal(j_common_ptr info) {
  auto* errors = reinterpret_cast<ProbeErrors*>(info->err);
  info->err->format_message(info, errors->message);
  std::longjmp(errors->fatal, 1);
}

void OnMessage(j_common_ptr info, int level) {
  // Level -1 is a warning about the data (corrupt, truncated, extraneous bytes); trace levels are chatter.
  if (level < 0) reinterpret_cast<ProbeErrors*>(info->err)->warnings++;
}

// Plain C-style body: no object with a destructor lives across the setjmp.
bool Decode(std::span<const std::uint8_t> file, jpeg_decompress_struct& info, ProbeErrors& errors,
            JpegProbe& probe) {
  // Fatal errors in the calls below land here; sizes already read stay in the probe.
  if (setjmp(errors.fatal)) return false;
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&info, TRUE);
  probe.width = static_cast<int>(info.image_width);
  probe.height = static_cast<int>(info.image_height);
  probe.components = info.num_components;
  probe.progressive = info.progressive_mode != 0;
  // Makes each pixel three bytes, as the buffer assumes, even for a greyscale file; components
  // still tells the file's own count.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  probe.rgb.resize(static_cast<size_t>(probe.width) * probe.height * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = probe.rgb.data() + static_cast<size_t>(info.output_scanline) * probe.width * 3;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  return true;
}

}  // namespace

// Needs a decoded picture and a point inside it. At width 10, pixel (2, 1) starts at byte 36.
std::uint32_t JpegProbe::Pixel(int x, int y) const {
  const std::uint8_t* p = rgb.data() + (static_cast<size_t>(y) * width + x) * 3;
  return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}

JpegProbe ProbeJpeg(std::span<const std::uint8_t> file) {
  JpegProbe probe;
  if (file.empty()) {
    probe.error = "no data";
    return probe;
  }
  jpeg_decompress_struct info{};
  ProbeErrors errors{};
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = OnFatal;
  errors.manager.emit_message = OnMessage;
  probe.decoded = Decode(file, info, errors, probe);
  if (!probe.decoded) probe.error = errors.message;
  probe.warnings = errors.warnings;
  // Runs after success and failure alike, as a jump out of Decode skips its finish call.
  jpeg_destroy_decompress(&info);
  return probe;
}
