#include "ui/font.h"

#include <cstring>
#include <string>

#include "ui/ui_error.h"

namespace ui {

UniqueFont CreatePixelFont(const FontSpec& spec) {
  LOGFONTA description{};
  // A negative height asks for the character height, as a font's "Height" of -11 does.
  description.lfHeight = -spec.pixelHeight;
  description.lfWeight = FW_NORMAL;
  description.lfUnderline = spec.underline ? TRUE : FALSE;
  description.lfCharSet = DEFAULT_CHARSET;
  description.lfOutPrecision = OUT_DEFAULT_PRECIS;
  description.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  description.lfQuality = DEFAULT_QUALITY;
  description.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  strncpy(description.lfFaceName, spec.face, LF_FACESIZE - 1);
  UniqueFont font(CreateFontIndirectA(&description));
  if (!font) throw UiError(std::string("Cannot create the font ") + spec.face);
  return font;
}

}  // namespace ui
