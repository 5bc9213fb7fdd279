/*
 * Turns an effect number into a Page-Exit element: the catalogue entry decides between the fade
 * and a numbered reveal pattern, with a draw from the shared generator where the entry is random.
 */
#include "slideshow/show/transition_meta.h"

#include "settings/transition_catalogue.h"
#include "slideshow/show/pseudo_random.h"

namespace slideshow {
namespace {

std::string Duration() { return "Duration=" + std::to_string(settings::kTransitionDurationSeconds); }

std::string BlendMeta() { return "<meta http-equiv=Page-Exit content=blendTrans(" + Duration() + ")>"; }

std::string RevealMeta(int32_t transition) {
  return "<meta http-equiv=Page-Exit content=revealTrans(" + Duration() + ",transition=" + std::to_string(transition) +
         ")>";
}

}  // namespace

std::string ChooseTransitionMeta(int32_t effect) {
  // A stored number the catalogue does not have goes to the engine as a pattern number, unchanged.
  if (!settings::IsCatalogueIndex(effect)) return RevealMeta(effect);
  const settings::TransitionEntry& entry = settings::TransitionCatalogue[static_cast<std::size_t>(effect)];
  if (entry.effect == settings::EngineEffect::Blend) return BlendMeta();
  // The && keeps other effects from drawing, so they leave the generator's sequence untouched. A
  // draw of 0 gives the fade, any other the entry's own number.
  if (entry.effect == settings::EngineEffect::RandomPerPage && Random(settings::kRandomPerPageDraw) == 0) {
    return BlendMeta();
  }
  return RevealMeta(entry.revealTransition);
}

}  // namespace slideshow
