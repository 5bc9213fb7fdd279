#include "page_engine/render/page_renderer.h"

#include <algorithm>
#include <utility>

#include "page_engine/photo/photo_decoder.h"

namespace page_engine {
namespace {

// Every pixel of `frame` outside `keep` (which lies within it) becomes `colour`.
void FillOutside(Frame& frame, const PixelRect& keep, uint32_t colour) {
  for (int y = 0; y < frame.height; ++y) {
    uint32_t* row = frame.Row(y);
    if (y < keep.top || y >= keep.bottom) {
      std::fill_n(row, frame.width, colour);
    } else {
      std::fill(row, row + keep.left, colour);
      std::fill(row + keep.right, row + frame.width, colour);
    }
  }
}

}  // namespace

Frame RenderPage(const PageLayout& layout, std::span<const uint8_t> photoJpeg, int viewportWidth, int viewportHeight,
                 Frame recycled, PhotoThreads threads) {
  viewportWidth = std::max(viewportWidth, 0);
  viewportHeight = std::max(viewportHeight, 0);
  Frame frame = std::move(recycled);
  const bool fits = layout.photo && layout.photo->visibleLeft >= 0 && layout.photo->visibleTop >= 0 &&
                    layout.photo->visibleLeft + layout.photo->visibleWidth <= viewportWidth &&
                    layout.photo->visibleTop + layout.photo->visibleHeight <= viewportHeight;
  if (!fits || photoJpeg.empty()) {  // no photo, or not a layout of this viewport
    frame.Reshape(viewportWidth, viewportHeight, layout.fillColour);
    frame.backdrop = Backdrop{layout.fillColour, {}};
    return frame;
  }
  // The photo's part is written by the decoder, so only the page around it is filled: at 4K that
  // saves filling three quarters of a 33 MB frame on the way to the first transition frame.
  const PhotoPlacement& photo = *layout.photo;
  frame.Reshape(viewportWidth, viewportHeight);
  const PixelRect area{photo.visibleLeft, photo.visibleTop, photo.visibleLeft + photo.visibleWidth,
                       photo.visibleTop + photo.visibleHeight};
  FillOutside(frame, area, layout.fillColour);
  const PixelSink sink{frame.Row(area.top) + area.left, photo.visibleWidth, photo.visibleHeight, size_t(viewportWidth)};
  if (!DecodePhotoRegion(photoJpeg, photo.size, photo.VisibleRegion(), sink, {}, threads)) {
    for (int y = 0; y < sink.height; ++y) std::fill_n(sink.Row(y), sink.width, layout.fillColour);
  }
  frame.backdrop = Backdrop{layout.fillColour, area};
  return frame;
}

}  // namespace page_engine
