#pragma once
// Top-down DIB sections: row 0 at the top, as frames and libjpeg lay their rows out.
#include <windows.h>

#include "ui/win_handles.h"

namespace ui {

struct DibSection {
  UniqueBitmap bitmap;
  void* bits = nullptr;  // rows of width * bitsPerPixel / 8 bytes, each padded to 4 bytes
  explicit operator bool() const { return bits != nullptr; }
};

// A width x height section of uncompressed pixels (24 or 32 bits); empty when the system cannot
// make it, with GetLastError saying why.
DibSection CreateTopDownDib(int width, int height, WORD bitsPerPixel);

}  // namespace ui
