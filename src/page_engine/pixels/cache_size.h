#pragma once
// The processor's caches: the line every store and prefetch works in, and the size of the
// last-level cache, which decides whether a compose's frames can stay in the cache between the
// compose and the blit that follows it.
#include <cstddef>
#include <cstdint>

namespace page_engine {

// The bytes of a cache line on every x86-64 processor, and the 4-byte pixels it holds.
constexpr size_t kCacheLineBytes = 64;
constexpr size_t kCacheLinePixels = kCacheLineBytes / sizeof(uint32_t);

// Bytes of the largest data cache the processor reports (its last level), read once; 0 when the
// processor does not tell.
size_t LastLevelCacheBytes();

}  // namespace page_engine
