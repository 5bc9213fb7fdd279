#include "support/resources/jpeg_probe.h"

#include "page_engine/photo/jpeg_decompressor.h"

namespace {

bool Decode(page_engine::JpegDecompressor& jpeg, std::span<const std::uint8_t> file, JpegProbe& probe) {
  if (!jpeg.ReadHeader(file)) return false;
  jpeg_decompress_struct& info = jpeg.Info();
  probe.width = static_cast<int>(info.image_width);
  probe.height = static_cast<int>(info.image_height);
  probe.components = info.num_components;
  probe.progressive = info.progressive_mode != 0;
  info.out_color_space = JCS_RGB;
  if (!jpeg.Start()) return false;
  probe.rgb.resize(static_cast<size_t>(probe.width) * probe.height * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = probe.rgb.data() + static_cast<size_t>(info.output_scanline) * probe.width * 3;
    if (!jpeg.ReadRows(&row, 1)) return false;
  }
  return jpeg.Finish();
}

}  // namespace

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
  // Warnings (corrupt or truncated data) are counted, not fatal: the tests judge them.
  page_engine::JpegDecompressor jpeg(page_engine::JpegDecompressor::Warnings::Count);
  probe.decoded = Decode(jpeg, file, probe);
  if (!probe.decoded) probe.error = jpeg.ErrorMessage();
  probe.warnings = jpeg.WarningCount();
  return probe;
}
