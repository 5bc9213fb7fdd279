#pragma once
// Whether a photograph fills the window by height or by width.
#include "slideshow/show/page_text.h"

namespace slideshow {

// The photograph scaled to the window's height is round(H / photoH * photoW) wide (halves to even);
// narrower than the window: fill the height; otherwise (an exact fit included) fill the width.
SizeAttribute ChooseSizeAttribute(int windowWidth, int windowHeight, int photoWidth, int photoHeight);

}  // namespace slideshow
