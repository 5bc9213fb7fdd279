#pragma once
// The size of the processor's last-level cache, which decides whether a compose's frames can stay
// in the cache between the compose and the blit that follows it.
#include <cstddef>

namespace page_engine {

// Bytes of the largest data cache the processor reports (its last level), read once; 0 when the
// processor does not tell.
size_t LastLevelCacheBytes();

}  // namespace page_engine
