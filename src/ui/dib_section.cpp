/*
 * Makes uncompressed bitmaps whose pixels can be written directly through a pointer.
 */
#include "ui/dib_section.h"

namespace ui {

DibSection CreateTopDownDib(int width, int height, WORD bitsPerPixel) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // negative: top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = bitsPerPixel;
  info.bmiHeader.biCompression = BI_RGB;
  DibSection dib;
  dib.bitmap.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &dib.bits, nullptr, 0));
  // DibSection tests this pointer for success, so it must be null whenever there is no bitmap.
  if (!dib.bitmap) dib.bits = nullptr;
  return dib;
}

}  // namespace ui
