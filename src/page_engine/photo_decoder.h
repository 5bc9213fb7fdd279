#pragma once
// Decodes a JPEG photograph (baseline, progressive, greyscale, CMYK including Adobe's inverted
// CMYK) straight to the size it is drawn at: libjpeg-turbo's DCT scaling takes it to the smallest
// size at least that large, a resampler to the exact size. Nothing in the bytes can crash or
// exhaust the program: a damaged, truncated or oversized photo is "no picture".
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "page_engine/frame.h"
#include "page_engine/photo_geometry.h"

namespace page_engine {

struct PhotoLimits {
  // Photos larger than this are refused before any pixel memory is taken.
  uint64_t maxPixels = 100'000'000;
  int maxSide = 30000;
  // The decoder's own whole-image buffers (progressive and multi-scan files keep every
  // coefficient of the photo).
  long maxDecoderMemory = 512L << 20;
  // Hostile progressive files can carry thousands of scans, each a pass over the whole photo.
  int maxScans = 500;
};

// The pixel size from the header alone (nothing is decoded). nullopt when the bytes hold no
// readable JPEG header. No limits apply: an oversized photo reports its size here and fails
// only when decoded.
std::optional<PhotoSize> ProbeJpegSize(std::span<const uint8_t> jpeg);

// The DCT scale scaleNumerator / 8 and the size libjpeg-turbo decodes to with it.
struct DctScale {
  int scaleNumerator = 8;
  PhotoSize decodedSize;
  friend bool operator==(const DctScale&, const DctScale&) = default;
};

// The smallest scale from 1/8 to 8/8 whose decoded size is at least `target` in both axes; 8/8
// when the photo is to be enlarged. libjpeg-turbo could enlarge up to 16/8 in the DCT too, but
// those scales have no SIMD code (a 1024 x 768 photo takes four times as long at 12/8 as at 8/8)
// and scale each 8 x 8 block on its own, so the resampler enlarges instead. A decoded size past
// the pixel limit steps the scale down until it fits (the resampler then enlarges the rest of the
// way); nullopt when not even 1/8 fits.
std::optional<DctScale> ChooseDctScale(PhotoSize source, TargetSize target, const PhotoLimits& limits = {});

// Decodes `jpeg` at `target` size and writes the part `region` of it into `sink` (the region's
// size). False means no picture (unreadable, damaged, truncated, unsupported colour space, over
// the limits, out of memory); the sink's pixels are then undefined.
bool DecodePhotoRegion(std::span<const uint8_t> jpeg, TargetSize target, TargetRegion region, const PixelSink& sink,
                       const PhotoLimits& limits = {});

// The whole photo at exactly width x height, or nullopt for no picture.
std::optional<Frame> DecodePhoto(std::span<const uint8_t> jpeg, int width, int height, const PhotoLimits& limits = {});

}  // namespace page_engine
