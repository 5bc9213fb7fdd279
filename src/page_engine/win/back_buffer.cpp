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
  GdiFlush();  // GDI may still be reading the bits for a blit
  const int x0 = std::clamp(left, 0, width_);
  const int x1 = std::clamp(left + frame.width, x0, width_);
  for (int y = 0; y < height_; ++y) {
    uint32_t* row = pixels_ + size_t(y) * size_t(width_);
    const int frameRow = y - top;
    if (frameRow < 0 || frameRow >= frame.height || x1 == x0) {
      std::memset(row, 0, size_t(width_) * 4);
      continue;
    }
    std::memset(row, 0, size_t(x0) * 4);
    std::memcpy(row + x0, frame.Row(frameRow) + (x0 - left), size_t(x1 - x0) * 4);
    std::memset(row + x1, 0, size_t(width_ - x1) * 4);
  }
}

bool BackBuffer::Blit(HDC target, const RECT& area) const {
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
