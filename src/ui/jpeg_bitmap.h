#pragma once
// A JPEG picture decoded into a 24-bit bitmap that static picture controls can show.
#include <windows.h>

#include <cstdint>
#include <span>

#include "ui/win_handles.h"

namespace ui {

// Colour and greyscale pictures come out as 24-bit colour; throws UiError("JPEG error: ...") for
// data that is not a JPEG picture libjpeg can decode to colour.
UniqueBitmap DecodeJpegToBitmap(std::span<const uint8_t> bytes);

}  // namespace ui
