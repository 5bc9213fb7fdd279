#pragma once
// Fonts given as the class library gives them: a face name and a character height in pixels.
#include <windows.h>

#include "ui/win_handles.h"

namespace ui {

struct FontStyle {
  const char* face = "MS Sans Serif";
  int pixelHeight = 11;  // character height without internal leading: 8 points at 96 dots per inch
  bool underline = false;
};

// Throws UiError when no font can be made.
UniqueFont CreatePixelFont(const FontStyle& style);

}  // namespace ui
