#pragma once
// Places a parsed page in a viewport as a browser lays out the pages the show writes: margins 0,
// the table at the top-left, its single cell's content centred vertically and the div's content
// centred horizontally, the photo at 100 % of the cell's height or width with its aspect kept,
// overflow hidden, the body colour everywhere else.
#include <cstdint>
#include <optional>

#include "page_engine/page/page_parser.h"
#include "page_engine/photo_geometry.h"

namespace page_engine {

struct PhotoPlacement {
  // Where the whole scaled photo lies, in page coordinates (the page's origin is the viewport's
  // top-left), and its drawn size; it may reach past the cell and the viewport.
  int64_t left = 0;
  int64_t top = 0;
  TargetSize size;
  // The part that is painted: the photo clipped to the cell and the viewport, in page
  // coordinates. Never empty.
  int visibleLeft = 0;
  int visibleTop = 0;
  int visibleWidth = 0;
  int visibleHeight = 0;

  // The painted part in the drawn photo's own coordinates, as the decoder takes it.
  TargetRegion VisibleRegion() const {
    return TargetRegion{visibleLeft - left, visibleTop - top, visibleWidth, visibleHeight};
  }
  friend bool operator==(const PhotoPlacement&, const PhotoPlacement&) = default;
};

struct PageLayout {
  uint32_t fillColour = kDefaultPageColour;
  std::optional<PhotoPlacement> photo;  // absent without an image or when none of it is visible
  friend bool operator==(const PageLayout&, const PageLayout&) = default;
};

// `photoSize` is the photograph's own pixel size (from its header), nullopt when the page names
// no readable photo.
PageLayout LayOutPage(const ParsedPage& page, std::optional<PhotoSize> photoSize, int viewportWidth,
                      int viewportHeight);

}  // namespace page_engine
