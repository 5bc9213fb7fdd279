#pragma once
// The 25 transition choices; an entry's index is the stored "Effect" value and its place in the dialog's list.

#include <array>
#include <cstddef>
#include <cstdint>

namespace settings {

enum class EngineEffect : uint8_t {
  Reveal,         // revealTrans with revealTransition as its pattern
  Blend,          // blendTrans, the fade
  RandomPerPage,  // a fresh pick for every page
};

struct TransitionEntry {
  const char* label;
  EngineEffect effect;
  // Reveal: the pattern number. RandomPerPage: the number that asks the engine for its own random pick.
  int32_t revealTransition;
};

inline constexpr std::size_t kTransitionCount = 25;

extern const std::array<TransitionEntry, kTransitionCount> TransitionCatalogue;

// RandomPerPage draws a number below this for every page; 0 gives the fade, any other the engine's pick.
inline constexpr int32_t kRandomPerPageDraw = 23;

// Every transition lasts this long; the page names it in whole seconds.
inline constexpr int kTransitionDurationSeconds = 3;

// Whether a stored "Effect" names an entry; other values are used unchanged by the show.
bool IsCatalogueIndex(int32_t effect);

}  // namespace settings
