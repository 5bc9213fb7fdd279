#pragma once
// The dialog's JPEG pictures decoded into 24-bit bitmaps that static picture controls can show.
#include <windows.h>

#include <cstdint>
#include <span>

#include "ui/win_handles.h"

namespace config {

// Colour and greyscale pictures come out as 24-bit colour; throws ui::UiError("JPEG error: ...") for
// data that is not a JPEG picture libjpeg can decode to colour.
ui::UniqueBitmap DecodeJpegToBitmap(std::span<const uint8_t> bytes);

}  // namespace config
