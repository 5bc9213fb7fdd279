#include "page_engine/win/pixel_blit.h"

#include <climits>

namespace page_engine {

bool BlitPixels(HDC target, int left, int top, int width, int height, const uint32_t* pixels, size_t stride) {
  if (width <= 0 || height <= 0) return true;
  if (stride < size_t(width) || stride > size_t(INT_MAX)) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = LONG(stride);  // the rows as they lie; the source rectangle picks the width
  info.bmiHeader.biHeight = -height;      // top-down, as the pixels lie
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return SetDIBitsToDevice(target, left, top, DWORD(width), DWORD(height), 0, 0, 0, UINT(height), pixels, &info,
                           DIB_RGB_COLORS) == height;
}

}  // namespace page_engine
