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
  probe.restartInterval = static_cast<int>(info.restart_interval);
  // Of the frame's interleaved scans (the first scan of a progressive file is one).
  const int mcuWidth = info.max_h_samp_factor * DCTSIZE, mcuHeight = info.max_v_samp_factor * DCTSIZE;
  probe.mcuColumns = (probe.width + mcuWidth - 1) / mcuWidth;
  probe.mcuRows = (probe.height + mcuHeight - 1) / mcuHeight;
  info.out_color_space = JCS_RGB;
  if (!jpeg.Start()) return false;
  probe.rgb.resize(static_cast<size_t>(probe.width) * probe.height * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = probe.rgb.data() + static_cast<size_t>(info.output_scanline) * probe.width * 3;
    if (!jpeg.ReadRows(&row, 1)) return false;
  }
  return jpeg.Finish();
}

// Inside entropy-coded data a 0xFF byte is followed by a stuffed 0x00, so FF D0 to FF D7 is always
// a restart marker.
int CountRestartMarkers(std::span<const std::uint8_t> file) {
  int markers = 0;
  for (size_t i = 0; i + 1 < file.size(); ++i) {
    if (file[i] == 0xFF && file[i + 1] >= 0xD0 && file[i + 1] <= 0xD7) ++markers;
  }
  return markers;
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
  probe.restartMarkers = CountRestartMarkers(file);
  if (!probe.decoded) probe.error = jpeg.ErrorMessage();
  probe.warnings = jpeg.WarningCount();
  return probe;
}
