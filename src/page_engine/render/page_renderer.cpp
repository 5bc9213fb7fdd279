#include "page_engine/render/page_renderer.h"

#include <algorithm>
#include <utility>

#include "page_engine/photo/photo_decoder.h"

namespace page_engine {
namespace {

// Every pixel of `frame` outside `keep` and within `stale` becomes `colour`.
void FillOutside(Frame& frame, const PixelRect& keep, const PixelRect& stale, uint32_t colour) {
  for (int y = stale.top; y < stale.bottom; ++y) {
    uint32_t* row = frame.Row(y);
    if (y < keep.top || y >= keep.bottom) {
      std::fill(row + stale.left, row + stale.right, colour);
    } else {
      std::fill(row + stale.left, row + std::max(stale.left, std::min(stale.right, keep.left)), colour);
      std::fill(row + std::min(stale.right, std::max(stale.left, keep.right)), row + stale.right, colour);
    }
  }
}

// The part of a recycled frame that may hold anything but `colour` once reshaped to w x h: all of
// it, unless it is of that size and its backdrop says the rest is that colour already (the page
// before, most often, whose photo lay where this one does).
PixelRect StaleArea(const Frame& recycled, int w, int h, uint32_t colour) {
  const PixelRect whole{0, 0, w, h};
  if (recycled.width != w || recycled.height != h || !recycled.backdrop || recycled.backdrop->fill != colour) {
    return whole;
  }
  return Intersection(recycled.backdrop->content, whole);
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
  // The photo's part is written by the decoder, so only the page around it is filled, and of that
  // only what the recycled frame does not hold in the page colour already: at 4K that saves
  // filling most of a 33 MB frame on the way to the first transition frame.
  const PhotoPlacement& photo = *layout.photo;
  const PixelRect stale = StaleArea(frame, viewportWidth, viewportHeight, layout.fillColour);
  frame.Reshape(viewportWidth, viewportHeight);
  const PixelRect area{photo.visibleLeft, photo.visibleTop, photo.visibleLeft + photo.visibleWidth,
                       photo.visibleTop + photo.visibleHeight};
  FillOutside(frame, area, stale, layout.fillColour);
  const PixelSink sink{frame.Row(area.top) + area.left, photo.visibleWidth, photo.visibleHeight, size_t(viewportWidth)};
  if (!DecodePhotoRegion(photoJpeg, photo.size, photo.VisibleRegion(), sink, {}, threads)) {
    for (int y = 0; y < sink.height; ++y) std::fill_n(sink.Row(y), sink.width, layout.fillColour);
  }
  frame.backdrop = Backdrop{layout.fillColour, area};
  return frame;
}

}  // namespace page_engine
