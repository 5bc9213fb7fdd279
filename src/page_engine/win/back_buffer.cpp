/*
 * Keeps a 32-bit bitmap that the CPU writes directly and GDI reads when it is blitted. Resize must
 * have made a bitmap first; until then the drawing calls return without effect. GDI may batch its
 * work, so drawing, clearing and snapshots flush it before they touch the pixels, Draw by way of
 * ClearOutside.
 */
#include "page_engine/win/back_buffer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "ui/dib_section.h"
#include "ui/ui_error.h"

namespace page_engine {

void BackBuffer::Resize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  bitmap_.reset();
  pixels_ = nullptr;
  // Zeroed before the new bitmap is made, so a throw leaves an empty buffer and a retry at the
  // same size is not skipped by the check above.
  width_ = height_ = 0;
  if (width == 0 || height == 0) return;
  ui::DibSection dib = ui::CreateTopDownDib(width, height, 32);  // top-down, like Frame
  if (!dib) {
    throw ui::UiError(ui::WithSystemMessage(
        "Cannot make a " + std::to_string(width) + " x " + std::to_string(height) + " back buffer", GetLastError()));
  }
  bitmap_ = std::move(dib.bitmap);
  pixels_ = static_cast<uint32_t*>(dib.bits);
  width_ = width;
  height_ = height;
  std::memset(pixels_, 0, size_t(width_) * size_t(height_) * 4);
}

void BackBuffer::Draw(const Frame& frame, int left, int top) {
  if (!pixels_) return;
  ClearOutside({left, top, left + frame.width, top + frame.height});
  // With left -5, a frame 20 wide and a buffer 10 wide, x0 is 0 and x1 is 10: each row copies 10
  // pixels starting at frame column 5. The lower bound x0 for x1 keeps the count from going
  // negative when the frame lies wholly outside.
  const int x0 = std::clamp(left, 0, width_);
  const int x1 = std::clamp(left + frame.width, x0, width_);
  const int y0 = std::clamp(top, 0, height_);
  const int y1 = std::clamp(top + frame.height, y0, height_);
  for (int y = y0; y < y1; ++y) {
    std::memcpy(pixels_ + size_t(y) * size_t(width_) + x0, frame.Row(y - top) + (x0 - left), size_t(x1 - x0) * 4);
  }
}

std::optional<PixelSink> BackBuffer::Area(int left, int top, int width, int height) {
  if (!pixels_ || left < 0 || top < 0 || width < 0 || height < 0 || left + width > width_ || top + height > height_) {
    return std::nullopt;
  }
  GdiFlush();  // GDI may still be reading the bits for a blit
  return PixelSink{pixels_ + size_t(top) * size_t(width_) + size_t(left), width, height, size_t(width_)};
}

void BackBuffer::ClearOutside(const PixelRect& keep) {
  if (!pixels_) return;
  GdiFlush();
  const int x0 = std::clamp(keep.left, 0, width_);
  const int x1 = std::clamp(keep.right, x0, width_);
  for (int y = 0; y < height_; ++y) {
    uint32_t* row = pixels_ + size_t(y) * size_t(width_);
    if (y < keep.top || y >= keep.bottom || x1 == x0) {
      std::memset(row, 0, size_t(width_) * 4);
    } else {
      std::memset(row, 0, size_t(x0) * 4);
      std::memset(row + x1, 0, size_t(width_ - x1) * 4);
    }
  }
}

bool BackBuffer::Blit(HDC target, const RECT& area) const {
  // Having no bitmap counts as success with nothing copied; false means the memory DC or the blit
  // failed.
  if (!bitmap_) return true;
  const ui::UniqueMemoryDC source(CreateCompatibleDC(target));
  if (!source) return false;
  const ui::SelectedObject selection(source.get(), bitmap_.get());
  return BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, source.get(), area.left,
                area.top, SRCCOPY) != 0;
}

Frame BackBuffer::Snapshot() const {
  Frame copy(width_, height_);
  if (pixels_) {
    GdiFlush();
    std::memcpy(copy.pixels.data(), pixels_, copy.pixels.size() * 4);
  }
  return copy;
}

}  // namespace page_engine
