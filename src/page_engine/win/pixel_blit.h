#pragma once
// Puts pixels of the engine's own on a device context, straight from where they lie: a back
// buffer's bits or any buffer of 32-bit top-down rows, with no bitmap made for them.
#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace page_engine {

// Copies width x height pixels, `pixels` the top-left one and rows `stride` pixels apart, to
// (left, top) of `target`. False when the system refuses.
bool BlitPixels(HDC target, int left, int top, int width, int height, const uint32_t* pixels, size_t stride);

}  // namespace page_engine
