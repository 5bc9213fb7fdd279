#pragma once
// The decompressor's output in the frame's pixel format, row by row: the colour spaces the photo
// decoder takes, and the rows handed to the resampler.
#include <cstdint>
#include <optional>

#include "page_engine/photo/jpeg_decompressor.h"
#include "page_engine/photo/photo_resampler.h"

namespace page_engine {

// Sets the output colour space of a header just read: 4-byte B, G, R, X pixels straight from the
// library, or its C, M, Y, K bytes (true: ConvertRow turns them into B, G, R, X). Nullopt for a
// colour space the decoder does not take.
std::optional<bool> SetPixelOutput(jpeg_decompress_struct& info);

// Decodes the next row into `row` (4-byte pixels, the output width).
bool ReadRow(JpegDecompressor& d, uint32_t* row);

// libjpeg hands CMYK (and YCCK converted to CMYK) over as four bytes C, M, Y, K. Files written
// with an Adobe marker (Photoshop, ImageMagick) store the inks inverted.
void CmykToBgrx(uint32_t* row, int width, bool inverted);

// Hands the decoder's rows to the resampler one at a time, in the frame's pixel format.
class JpegRowSource : public PhotoRowSource {
 public:
  JpegRowSource(JpegDecompressor& d, bool cmyk) : d_(d), cmyk_(cmyk) {}
  bool NextRow(uint32_t* row) override;

 private:
  JpegDecompressor& d_;
  bool cmyk_;
};

}  // namespace page_engine
