/*
 * Maps a stored effect number to its label, engine effect and pattern number through one constant
 * table. Indexing the array with operator[] checks nothing, so IsCatalogueIndex has to come before
 * a lookup by a stored number.
 */
#include "settings/transition_catalogue.h"

namespace settings {

namespace {

constexpr TransitionEntry Reveal(const char* label, int32_t transition) {
  return TransitionEntry{label, EngineEffect::Reveal, transition};
}

}  // namespace

// Reordering or inserting rows would change what saved settings select. In rows 0 to 22 the
// pattern number equals the index; row 23, the fade, is also kDefaultEffect.
const std::array<TransitionEntry, kTransitionCount> TransitionCatalogue = {{
    Reveal("Box in", 0),
    Reveal("Box out", 1),
    Reveal("Circle in", 2),
    Reveal("Circle out", 3),
    Reveal("Wipe up", 4),
    Reveal("Wipe down", 5),
    Reveal("Wipe right", 6),
    Reveal("Wipe left", 7),
    Reveal("Vertical blinds", 8),
    Reveal("Horizontal blinds", 9),
    Reveal("Checkerboard across", 10),
    Reveal("Checkerboard down", 11),
    Reveal("Random dissolve", 12),
    Reveal("Split vertical in", 13),
    Reveal("Split vertical out", 14),
    Reveal("Split horizontal in", 15),
    Reveal("Split horizontal out", 16),
    Reveal("Strips left down", 17),
    Reveal("Strips left up", 18),
    Reveal("Strips right down", 19),
    Reveal("Strips right up", 20),
    Reveal("Random bars horizontal", 21),
    Reveal("Random bars vertical", 22),
    TransitionEntry{"Fade", EngineEffect::Blend, 0},
    TransitionEntry{"Random", EngineEffect::RandomPerPage, 23},
}};

// Accepts 0 to 24; -1 fails on the sign test before the cast to unsigned.
bool IsCatalogueIndex(int32_t effect) { return effect >= 0 && static_cast<std::size_t>(effect) < kTransitionCount; }

}  // namespace settings
