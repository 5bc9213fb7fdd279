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
  int32_t revealTransition;  // meaningful for Reveal only
};

inline constexpr std::size_t TransitionCount = 25;

extern const std::array<TransitionEntry, TransitionCount> TransitionCatalogue;

// Every transition lasts this long.
inline constexpr double TransitionDurationSeconds = 3.0;

// Whether a stored "Effect" names an entry; other values are used unchanged by the show.
bool IsCatalogueIndex(int32_t effect);

}  // namespace settings
