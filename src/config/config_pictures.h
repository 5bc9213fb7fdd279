#pragma once
// The dialog's stored pictures at a DPI other than 96: drawn at dpi/96 of their size through the
// page engine's resampler (the one that scales the show's photographs), never stretched by the system.
#include <windows.h>

#include <cstdint>
#include <span>

#include "ui/win_handles.h"

namespace config {

// A JPEG picture decoded straight to `scale` x its size (`dpi` / 96); throws UiError when it
// cannot be decoded or drawn.
ui::UniqueBitmap ScaledJpegPicture(std::span<const uint8_t> jpeg, int dpi);
// A bitmap drawn at dpi/96 of its size; throws UiError when it cannot be.
ui::UniqueBitmap ScaledBitmapPicture(HBITMAP bitmap, int dpi);

}  // namespace config
