#pragma once
// The Page-Exit meta element that names a page's exit transition for an "Effect" index.
#include <cstdint>
#include <string>

namespace slideshow {

// 23 gives the fade, 24 a fresh draw (the engine's own random pick 22 times in 23, else the fade),
// any other number a revealTrans transition of that number, unchanged.
std::string ChooseTransitionMeta(int32_t effect);

}  // namespace slideshow
