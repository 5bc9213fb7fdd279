#pragma once
// Sizes and regions shared by the photo decoder, the resampler and the page layout.
#include <cstdint>

#include "page_engine/frame.h"  // PixelSink

namespace page_engine {

struct PhotoSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PhotoSize&, const PhotoSize&) = default;
};

// The size a photo is drawn at. It may exceed the screen by far (a page can ask for anything),
// which is why it is 64-bit; only the visible region of it is ever produced.
struct TargetSize {
  int64_t width = 0;
  int64_t height = 0;
  friend bool operator==(const TargetSize&, const TargetSize&) = default;
};

// A part of a target, in the target's pixel coordinates.
struct TargetRegion {
  int64_t left = 0;
  int64_t top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const TargetRegion&, const TargetRegion&) = default;
};

}  // namespace page_engine
