#pragma once
// Paints a laid-out page into a frame the size of the viewport.
#include <cstdint>
#include <span>

#include "page_engine/frame.h"
#include "page_engine/page/page_layout.h"
#include "page_engine/photo/photo_decoder.h"

namespace page_engine {

// The page colour everywhere, then the visible part of the photo decoded from `photoJpeg` at its
// laid-out size. A photo that does not decode leaves its place in the page colour, as a page
// without it. Drawn in the memory of `recycled` where it has room; the frame's backdrop is the page
// colour around the photo's visible part. A large photo decodes on the threads of `threads` too.
Frame RenderPage(const PageLayout& layout, std::span<const uint8_t> photoJpeg, int viewportWidth, int viewportHeight,
                 Frame recycled = {}, PhotoThreads threads = {});

}  // namespace page_engine
