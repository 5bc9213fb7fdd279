#include "slideshow/show/photo_fit.h"

#include <cmath>

namespace slideshow {

SizeAttribute ChooseSizeAttribute(int windowWidth, int windowHeight, int photoWidth, int photoHeight) {
  if (photoHeight <= 0) return SizeAttribute::Width;
  // std::nearbyint rounds halves to even in the default rounding mode; division first, as stated.
  const double scaledWidth = std::nearbyint(double(windowHeight) / double(photoHeight) * double(photoWidth));
  return double(windowWidth) > scaledWidth ? SizeAttribute::Height : SizeAttribute::Width;
}

}  // namespace slideshow
