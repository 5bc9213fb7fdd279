#include "page_engine/page/page_layout.h"

#include <algorithm>

namespace page_engine {
namespace {

// The other side of a photo scaled to `side`, aspect kept, rounded to the nearest pixel with
// halves up (integer arithmetic, so the result does not depend on floating-point rounding).
int64_t ScaledSide(int64_t side, int64_t ownSide, int64_t otherOwnSide) {
  return (2 * side * otherOwnSide + ownSide) / (2 * ownSide);
}

}  // namespace

PageLayout LayOutPage(const ParsedPage& page, std::optional<PhotoSize> photoSize, int viewportWidth,
                      int viewportHeight) {
  PageLayout layout;
  layout.fillColour = page.backgroundColour;
  if (!page.image || !photoSize || photoSize->width <= 0 || photoSize->height <= 0) return layout;
  if (viewportWidth <= 0 || viewportHeight <= 0) return layout;

  // The show's pages always size the cell; without that the table's size, and without that
  // the viewport, stand in for it.
  const int64_t cellWidth = page.cellWidth.value_or(page.tableWidth.value_or(viewportWidth));
  const int64_t cellHeight = page.cellHeight.value_or(page.tableHeight.value_or(viewportHeight));
  const int64_t ownWidth = photoSize->width;
  const int64_t ownHeight = photoSize->height;

  int64_t width = ownWidth;
  int64_t height = ownHeight;
  if (page.image->fillHeight && page.image->fillWidth) {
    width = cellWidth;  // both given: stretched, as a browser does
    height = cellHeight;
  } else if (page.image->fillHeight) {
    height = cellHeight;
    width = ScaledSide(height, ownHeight, ownWidth);
  } else if (page.image->fillWidth) {
    width = cellWidth;
    height = ScaledSide(width, ownWidth, ownHeight);
  }
  if (width <= 0 || height <= 0) return layout;

  // Centred in the cell; content larger than the cell starts at its top-left edge, as a browser
  // aligns an overflowing line at its start and grows a table cell downwards.
  const int64_t left = width <= cellWidth ? (cellWidth - width) / 2 : 0;
  const int64_t top = height <= cellHeight ? (cellHeight - height) / 2 : 0;

  const int64_t clipRight = std::min<int64_t>(cellWidth, viewportWidth);
  const int64_t clipBottom = std::min<int64_t>(cellHeight, viewportHeight);
  const int64_t visibleLeft = std::max<int64_t>(left, 0);
  const int64_t visibleTop = std::max<int64_t>(top, 0);
  const int64_t visibleRight = std::min(left + width, clipRight);
  const int64_t visibleBottom = std::min(top + height, clipBottom);
  if (visibleRight <= visibleLeft || visibleBottom <= visibleTop) return layout;

  PhotoPlacement placement;
  placement.left = left;
  placement.top = top;
  placement.size = TargetSize{width, height};
  placement.visibleLeft = int(visibleLeft);
  placement.visibleTop = int(visibleTop);
  placement.visibleWidth = int(visibleRight - visibleLeft);
  placement.visibleHeight = int(visibleBottom - visibleTop);
  layout.photo = placement;
  return layout;
}

}  // namespace page_engine
