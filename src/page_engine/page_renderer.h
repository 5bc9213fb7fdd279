#pragma once
// Paints a laid-out page into a frame the size of the viewport.
#include <cstdint>
#include <span>

#include "page_engine/frame.h"
#include "page_engine/page_layout.h"

namespace page_engine {

// How many threads draw a page's photo. A navigation waiting for its page takes two: the photo's
// lower half is decoded on a thread of its own (which reads the rows above it too, as a JPEG is
// read from its start, but resamples only its own), so the two take about the time of one decode
// and half the resampling. A page drawn ahead of time keeps to its one thread.
enum class PhotoThreads { One, Two };

// The page colour everywhere, then the visible part of the photo decoded from `photoJpeg` at its
// laid-out size, the same pixels on one thread or two. A photo that does not decode leaves its place in the page colour, as a page
// without it. Drawn in the memory of `recycled` where it has room; the frame's backdrop is the page
// colour around the photo's visible part.
Frame RenderPage(const PageLayout& layout, std::span<const uint8_t> photoJpeg, int viewportWidth, int viewportHeight,
                 Frame recycled = {}, PhotoThreads threads = PhotoThreads::One);

}  // namespace page_engine
