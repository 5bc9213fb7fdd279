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
#include "page_engine/threads/band_pool.h"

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

// Whether a photo of this size is within `limits` (and not empty).
bool WithinPhotoLimits(uint64_t width, uint64_t height, const PhotoLimits& limits);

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

// libjpeg-turbo decodes fast (with SIMD) at 1/8, 2/8, 4/8 and 8/8 only; the other scales run plain C
// and are slower than 8/8 itself (a 6000 x 4000 photo: 5/8 takes 1.4 times as long as 8/8, 4/8 0.8
// times), and 9/8 to 16/8 enlarge each 8 x 8 block on its own at four times the cost. So the scale is
// the smallest of the fast ones whose decoded size is at least 7/8 of `target` in both axes, or 8/8:
// the resampler takes it the rest of the way, enlarging by at most 8/7 where it does not reduce
// (detail lost to that is below what a screen of that size shows). A decoded size past the pixel
// limit steps the scale down until it fits (the resampler then enlarges further); nullopt when not
// even 1/8 fits.
std::optional<DctScale> ChooseDctScale(PhotoSize source, TargetSize target, const PhotoLimits& limits = {});

// The threads a decode shares its work with, bit for bit what the calling thread alone makes. A
// large sequential photo whose restart markers cut it into rows decodes in bands on the pool; any
// other large photo decodes on one thread while the pool resamples it. Without a pool the calling
// thread does it all.
struct PhotoThreads {
  BandPool* pool = nullptr;
  BandPool::Urgency urgency = BandPool::Urgency::Now;
  // The work of one band, in pixels decoded or resampled: about a millisecond or two on one core.
  // Smaller bands lose more to the MCU rows each decodes twice (its neighbours'), larger ones leave
  // cores idle at the end. A photo with less than two bands of work decodes on the calling thread.
  int64_t pixelsPerBand = int64_t(1) << 20;
};

// Decodes `jpeg` at `target` size and writes the part `region` of it into `sink` (the region's
// size). False means no picture (unreadable, damaged, truncated, unsupported colour space, over
// the limits, out of memory); the sink's pixels are then undefined.
bool DecodePhotoRegion(std::span<const uint8_t> jpeg, TargetSize target, TargetRegion region, const PixelSink& sink,
                       const PhotoLimits& limits = {}, PhotoThreads threads = {});

// The whole photo at exactly width x height, or nullopt for no picture.
std::optional<Frame> DecodePhoto(std::span<const uint8_t> jpeg, int width, int height, const PhotoLimits& limits = {},
                                 PhotoThreads threads = {});

}  // namespace page_engine
