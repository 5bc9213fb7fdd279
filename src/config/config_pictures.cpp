/*
 * Makes a new 32-bit DIB section holding a picture at its size for the given DPI. Both entry
 * points compute the target size first, allocate the bitmap at that size and pass its pixel memory
 * to the page engine as a sink. JPEG data is decoded straight into it, while a GDI bitmap is first
 * read into a buffer and resampled from there. The caller owns the returned bitmap.
 */
#include "config/config_pictures.h"

#include <vector>

#include "page_engine/photo/photo_decoder.h"
#include "page_engine/photo/photo_resampler.h"
#include "ui/dib_section.h"
#include "ui/dpi.h"
#include "ui/ui_error.h"

namespace config {
namespace {

// A 32-bit top-down DIB section: its pixels are what the page engine writes.
ui::UniqueBitmap CreatePixelBitmap(int width, int height, uint32_t*& pixels) {
  ui::DibSection section = ui::CreateTopDownDib(width, height, 32);
  if (!section) {
    throw ui::UiError("No memory for a " + std::to_string(width) + "x" + std::to_string(height) + " picture");
  }
  // The pointer refers to memory that belongs to the bitmap, so it may be used only while the
  // returned handle is alive.
  pixels = static_cast<uint32_t*>(section.bits);
  return std::move(section.bitmap);
}

page_engine::TargetSize ScaledSize(int width, int height, int dpi) {
  return {ui::ScaleForDpi(width, dpi), ui::ScaleForDpi(height, dpi)};
}

}  // namespace

ui::UniqueBitmap ScaledJpegPicture(std::span<const uint8_t> jpeg, int dpi) {
  const std::optional<page_engine::PhotoSize> size = page_engine::ProbeJpegSize(jpeg);
  if (!size) throw ui::UiError("JPEG error: not a picture that can be read");
  const page_engine::TargetSize target = ScaledSize(size->width, size->height, dpi);
  uint32_t* pixels = nullptr;
  ui::UniqueBitmap bitmap = CreatePixelBitmap(int(target.width), int(target.height), pixels);
  // Rows of 32-bit pixels need no padding, so the stride in pixels is simply the width.
  const page_engine::PixelSink sink{pixels, int(target.width), int(target.height), size_t(target.width)};
  if (!page_engine::DecodePhotoRegion(jpeg, target, {0, 0, int(target.width), int(target.height)}, sink)) {
    throw ui::UiError("JPEG error: the picture cannot be decoded");
  }
  return bitmap;
}

ui::UniqueBitmap ScaledBitmapPicture(HBITMAP source, int dpi) {
  BITMAP description{};
  if (!GetObjectA(source, sizeof description, &description)) throw ui::UiError("Not a picture");
  const int width = description.bmWidth;
  const int height = description.bmHeight;
  std::vector<uint32_t> original(size_t(width) * size_t(height));
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // The negative height asks for top-down rows, the order the resampler's input and output share;
  // a positive one would deliver the bottom row first.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const int rows = GetDIBits(ui::WindowDC(nullptr).get(), source, 0, UINT(height), original.data(), &info,
                             DIB_RGB_COLORS);
  // GetDIBits returns the number of rows it copied, so this catches a partial read as well as a
  // complete failure.
  if (rows != height) throw ui::UiError("The picture's pixels cannot be read");
  const page_engine::TargetSize target = ScaledSize(width, height, dpi);
  uint32_t* pixels = nullptr;
  ui::UniqueBitmap bitmap = CreatePixelBitmap(int(target.width), int(target.height), pixels);
  const page_engine::PixelSink sink{pixels, int(target.width), int(target.height), size_t(target.width)};
  if (!page_engine::ResamplePhotoRegion(original.data(), {width, height}, size_t(width), target,
                                        {0, 0, int(target.width), int(target.height)}, sink)) {
    throw ui::UiError("The picture cannot be scaled");
  }
  return bitmap;
}

}  // namespace config
