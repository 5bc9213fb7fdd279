#pragma once
// Scales a decoded photo to the size it is drawn at, producing only the visible part of it.
#include <cstddef>
#include <cstdint>

#include "page_engine/photo_geometry.h"

namespace page_engine {

// The largest target side the resampler takes: beyond it its single-precision coordinates
// would lose whole pixels.
constexpr int64_t kMaxTargetSide = int64_t(1) << 24;

// Scales `source` (sourceSize, `sourceStride` pixels a row, 4 bytes a pixel in B, G, R, X order)
// to `target` and writes the part `region` of the result into `sink`, whose size must be the
// region's. Filters: Catmull-Rom when enlarging, Mitchell when reducing (sharp, without ringing
// worth seeing). The fourth byte of every written pixel is 0. False when the region lies outside
// the target, the target is larger than kMaxTargetSide, or working memory is not available;
// the sink is then left undefined.
bool ResamplePhotoRegion(const uint32_t* source, PhotoSize sourceSize, size_t sourceStride, TargetSize target,
                         TargetRegion region, const PixelSink& sink);

// Copies the part `region` of an image already at its target size, clearing the fourth byte.
void CopyPhotoRegion(const uint32_t* source, size_t sourceStride, TargetRegion region, const PixelSink& sink);

}  // namespace page_engine
