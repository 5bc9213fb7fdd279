/*
 * Fills a viewport-sized frame with the page colour and has the photo decoded straight into its
 * rows, so each early return hands back a complete page.
 */
#include "page_engine/page_renderer.h"

#include <algorithm>
#include <utility>

#include "page_engine/photo_decoder.h"

namespace page_engine {

Frame RenderPage(const PageLayout& layout, std::span<const uint8_t> photoJpeg, int viewportWidth, int viewportHeight,
                 Frame recycled) {
  viewportWidth = std::max(viewportWidth, 0);
  viewportHeight = std::max(viewportHeight, 0);
  Frame frame = std::move(recycled);
  frame.Reshape(viewportWidth, viewportHeight, layout.fillColour);
  if (!layout.photo || photoJpeg.empty()) return frame;
  const PhotoPlacement& photo = *layout.photo;
  if (photo.visibleLeft < 0 || photo.visibleTop < 0 || photo.visibleLeft + photo.visibleWidth > viewportWidth ||
      photo.visibleTop + photo.visibleHeight > viewportHeight) {
    return frame;  // not a layout of this viewport
  }
  // Sink rows lie a whole viewport apart: at width 1024 and visibleLeft 128, row 1 starts 1024
  // pixels after row 0.
  const PixelSink sink{frame.Row(photo.visibleTop) + photo.visibleLeft, photo.visibleWidth, photo.visibleHeight,
                       size_t(viewportWidth)};
  if (!DecodePhotoRegion(photoJpeg, photo.size, photo.VisibleRegion(), sink)) {
    // Rows written before the decode failed would otherwise stay in the frame.
    for (int y = 0; y < sink.height; ++y) std::fill_n(sink.Row(y), sink.width, layout.fillColour);
  }
  return frame;
}

}  // namespace page_engine
