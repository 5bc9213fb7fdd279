#pragma once
// The Page-Exit meta element that names a page's exit transition for an "Effect" index.
#include <cstdint>
#include <string>

namespace slideshow {

// What the catalogue's entry asks for: a revealTrans pattern, the fade (23), or a fresh draw (24: the
// engine's own random pick 22 times in 23, else the fade). A number the catalogue does not have names
// the revealTrans transition of that number, unchanged.
std::string ChooseTransitionMeta(int32_t effect);

}  // namespace slideshow
