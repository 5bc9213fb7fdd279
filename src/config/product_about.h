#pragma once
// The values of the About page besides the product's title, version and maker (see resources/about.md).
// Text is UTF-8.

#include "product.h"

namespace config {

inline constexpr char kProductRelease[] = "16 December 2026";
// The link text "Quillmarsh" (the maker) lies over the photographer and author lines, so both stay
// shorter than it; the photographs' own authors are credited in the notice line (and by name in CREDITS.md).
inline constexpr char kProductPhotographer[] = "KDE, MATE";
// \xC2\xA9: the copyright sign (U+00A9) in UTF-8.
inline constexpr char kProductCopyright[] = "\xC2\xA9 2026 " PRODUCT_MAKER ", photos \xC2\xA9 their authors";

}  // namespace config
