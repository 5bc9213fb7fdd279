#pragma once
// Scales a decoded photo to the size it is drawn at with a Catmull-Rom (bicubic) filter, widened
// when reducing so that every source pixel counts. Rows stream in from the decoder and only the
// visible part of the result is produced, straight into the frame: no full-size copy of the photo
// is ever held. Fixed point, its inner loops from the pixel kernel table.
#include <cstddef>
#include <cstdint>

#include "page_engine/photo_geometry.h"
#include "page_engine/pixels/pixel_kernels.h"

namespace page_engine {

// The largest target side the resampler takes, so that its double-precision coordinates stay
// exact to far below a pixel.
constexpr int64_t kMaxTargetSide = int64_t(1) << 24;

// Where the photo's rows come from, top to bottom.
class PhotoRowSource {
 public:
  virtual ~PhotoRowSource() = default;
  // Writes the next row (the photo's width in 4-byte B, G, R, X pixels) to `row`; false on failure.
  virtual bool NextRow(uint32_t* row) = 0;
};

// Scales the photo of `sourceSize` delivered by `source` to `target` and writes the part `region`
// of the result into `sink` (the region's size). The fourth byte of every written pixel is 0.
// Rows below the region are never asked for. False when the source fails, the region lies
// outside the target, the target is larger than kMaxTargetSide, or memory runs out; the sink is
// then undefined.
bool ResamplePhotoRows(PhotoRowSource& source, PhotoSize sourceSize, TargetSize target, TargetRegion region,
                       const PixelSink& sink, const PixelKernels& kernels = BestPixelKernels());

// The same from a photo in memory (`sourceStride` pixels a row).
bool ResamplePhotoRegion(const uint32_t* source, PhotoSize sourceSize, size_t sourceStride, TargetSize target,
                         TargetRegion region, const PixelSink& sink, const PixelKernels& kernels = BestPixelKernels());

}  // namespace page_engine
