#pragma once
// The playlist: the photo numbers "0" to "8" as strings, shuffled in place.
#include <string>
#include <vector>

namespace slideshow {

using Playlist = std::vector<std::string>;

Playlist FreshPlaylist(int count);

// Re-seeds the generator, then n times swaps the entries at Random(n) and Random(n).
void ShuffleStrings(Playlist& list);

}  // namespace slideshow
