/*
 * Fills a sink with one region of a photo, either by scaling through stb_image_resize or by
 * copying rows when the image already has its target size. Scaling checks the sizes first,
 * describes the region to the library by whole-photo scales and an offset, and then clears the
 * fourth bytes in a second pass; the copy clears them as it goes.
 */
#include "page_engine/photo_resampler.h"

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>

namespace page_engine {
namespace {

void ClearPadBytes(const PixelSink& sink) {
  for (int y = 0; y < sink.height; ++y) {
    uint32_t* row = sink.Row(y);
    for (int x = 0; x < sink.width; ++x) row[x] &= 0x00FFFFFFu;
  }
}

// Touching the far edge is allowed: in a target 100 wide, left 60 with width 40 passes and width
// 41 fails. Since empty regions fail, passing also proves the target is at least 1 x 1.
bool RegionInside(TargetSize target, TargetRegion region) {
  return region.width > 0 && region.height > 0 && region.left >= 0 && region.top >= 0 &&
         region.left + region.width <= target.width && region.top + region.height <= target.height;
}

}  // namespace

bool ResamplePhotoRegion(const uint32_t* source, PhotoSize sourceSize, size_t sourceStride, TargetSize target,
                         TargetRegion region, const PixelSink& sink) {
  if (sourceSize.width <= 0 || sourceSize.height <= 0) return false;
  if (target.width > kMaxTargetSide || target.height > kMaxTargetSide || !RegionInside(target, region)) return false;
  if (sink.width != region.width || sink.height != region.height) return false;
  // The scale relates the whole target to the whole source, not the region: 4000 pixels drawn at
  // 1000 give 0.25 whichever part is visible.
  const float xScale = float(double(target.width) / sourceSize.width);
  const float yScale = float(double(target.height) / sourceSize.height);
  // Strides go in as bytes and the region's corner as an offset in output pixels. With no alpha
  // channel named, the fourth byte is filtered like a colour and does not weight the others.
  const int ok = stbir_resize_subpixel(
      source, sourceSize.width, sourceSize.height, int(sourceStride * sizeof(uint32_t)), sink.pixels, region.width,
      region.height, int(sink.stride * sizeof(uint32_t)), STBIR_TYPE_UINT8, 4, STBIR_ALPHA_CHANNEL_NONE, 0,
      STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP, STBIR_FILTER_DEFAULT, STBIR_FILTER_DEFAULT, STBIR_COLORSPACE_LINEAR,
      nullptr, xScale, yScale, float(region.left), float(region.top));
  if (!ok) return false;
  ClearPadBytes(sink);
  return true;
}

// Checks nothing itself: the region must lie inside the source, and the sink must hold at least
// the region's size.
void CopyPhotoRegion(const uint32_t* source, size_t sourceStride, TargetRegion region, const PixelSink& sink) {
  for (int y = 0; y < region.height; ++y) {
    const uint32_t* from = source + size_t(region.top + y) * sourceStride + size_t(region.left);
    uint32_t* to = sink.Row(y);
    for (int x = 0; x < region.width; ++x) to[x] = from[x] & 0x00FFFFFFu;
  }
}

}  // namespace page_engine
