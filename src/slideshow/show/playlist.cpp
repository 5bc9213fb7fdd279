/*
 * Builds the list in number order and shuffles it in place by random swaps.
 */
#include "slideshow/show/playlist.h"

#include <utility>

#include "slideshow/show/pseudo_random.h"

namespace slideshow {

Playlist FreshPlaylist(int count) {
  Playlist list;
  for (int i = 0; i < count; ++i) list.push_back(std::to_string(i));
  return list;
}

void ShuffleStrings(Playlist& list) {
  Randomize();
  const auto n = static_cast<int32_t>(list.size());
  for (int32_t i = 0; i < n; ++i) {
    // Both draws may name the same entry; that swap changes nothing.
    const int32_t a = Random(n);
    const int32_t b = Random(n);
    std::swap(list[a], list[b]);
  }
}

}  // namespace slideshow
