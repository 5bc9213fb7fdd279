#pragma once
// The page view's back buffer: a 32-bit top-down DIB section the size of the control, which the
// frames are drawn into and WM_PAINT blits from.
#include <windows.h>

#include <cstdint>
#include <optional>

#include "page_engine/frame.h"
#include "ui/win_handles.h"

namespace page_engine {

class BackBuffer {
 public:
  // Throws std::runtime_error when the bitmap cannot be made. A size of 0 holds nothing.
  void Resize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Copies `frame` with its top-left corner at (left, top), clipped to the buffer; the rest of the
  // buffer becomes black.
  void Draw(const Frame& frame, int left, int top);

  // The width x height part at (left, top) to draw into, once GDI is done with the bits; nothing
  // when the buffer holds no bitmap or the part does not lie within it.
  std::optional<PixelSink> Area(int left, int top, int width, int height);
  // Everything outside `keep` becomes black.
  void ClearOutside(const PixelRect& keep);

  // Copies the buffer's part within `area` (client coordinates) to `target`.
  bool Blit(HDC target, const RECT& area) const;

  // A copy of the buffer's pixels.
  Frame Snapshot() const;

 private:
  ui::UniqueBitmap bitmap_;
  uint32_t* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace page_engine
