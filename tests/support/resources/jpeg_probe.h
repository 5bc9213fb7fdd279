// What libjpeg finds in a JPEG file held in memory: its frame header and, decoded in full, its pixels.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct JpegProbe {
  bool decoded = false;  // header read and every scan line decoded without a fatal error
  std::string error;     // libjpeg's message when not decoded
  int warnings = 0;      // corrupt-data warnings met on the way (a damaged file decodes with some)
  int width = 0;
  int height = 0;
  int components = 0;
  bool progressive = false;       // SOF2 rather than SOF0/SOF1
  int mcuColumns = 0;             // minimum coded units across the frame, of its interleaved scans
  int mcuRows = 0;                // and down
  int restartInterval = 0;        // MCUs between restart markers (the first scan's DRI); 0 without
  int restartMarkers = 0;         // RST0-RST7 markers in the file, every scan's counted
  std::vector<std::uint8_t> rgb;  // width * height * 3, top row first

  // The pixel at x,y as 0xRRGGBB.
  std::uint32_t Pixel(int x, int y) const;
};

JpegProbe ProbeJpeg(std::span<const std::uint8_t> file);
