/*
 * Turns an effect index into the Page-Exit meta element of a page. Only index 24 draws a random
 * number, so only there can repeated calls with the same index differ.
 */
#include "slideshow/transition_meta.h"

#include "slideshow/pseudo_random.h"

namespace slideshow {
namespace {

constexpr char kBlendMeta[] = "<meta http-equiv=Page-Exit content=blendTrans(Duration=3)>";

std::string RevealMeta(int32_t transition) {
  return "<meta http-equiv=Page-Exit content=revealTrans(Duration=3,transition=" + std::to_string(transition) + ")>";
}

}  // namespace

std::string ChooseTransitionMeta(int32_t effect) {
  switch (effect) {
    case 23:
      return kBlendMeta;
    case 24:
      return Random(23) != 0 ? RevealMeta(23) : kBlendMeta;
    default:
      return RevealMeta(effect);
  }
}

}  // namespace slideshow
