#include "ui/font.h"

#include <cstring>
#include <string>

#include "ui/ui_error.h"

namespace ui {

UniqueFont CreatePixelFont(const FontStyle& style) {
  LOGFONTA description{};
  // A negative height asks for the character height, as a font's "Height" of -11 does.
  description.lfHeight = -style.pixelHeight;
  description.lfWeight = FW_NORMAL;
  description.lfUnderline = style.underline ? TRUE : FALSE;
  description.lfCharSet = DEFAULT_CHARSET;
  description.lfOutPrecision = OUT_DEFAULT_PRECIS;
  description.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  description.lfQuality = DEFAULT_QUALITY;
  description.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  strncpy(description.lfFaceName, style.face, LF_FACESIZE - 1);
  UniqueFont font(CreateFontIndirectA(&description));
  if (!font) throw UiError(std::string("Cannot create the font ") + style.face);
  return font;
}

}  // namespace ui
