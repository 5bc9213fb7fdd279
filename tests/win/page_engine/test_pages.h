#pragma once
// The pages of the page view's tests: the slideshow's own page texts for a photo file, and where a
// browser shows the photo of such a page.
#include <cstdint>
#include <string>

#include "support/jpeg_encoder.h"
#include "support/temp_folder.h"

namespace page_engine_test {

using test_support::Quadrants;
using test_support::TempFolder;

// Writes a baseline JPEG without chroma subsampling, so flat colours come back close.
void WriteJpeg(const std::string& path, int width, int height, const test_support::PixelSource& pixel);

// The Page-Exit element the show writes for this effect: a revealTrans number, or 23 the fade.
std::string ExitMeta(int effect);
constexpr int kFade = 23;

// The black start page, and the slide page the show writes for a window of width x height
// showing the photo file at `photoPath` of photoWidth x photoHeight pixels.
std::string BlankPageText(const std::string& meta);
std::string SlidePageText(const std::string& meta, int windowWidth, int windowHeight, const std::string& photoPath,
                          int photoWidth, int photoHeight);

// Where a browser puts the photo of a slide page: left, top, width, height in page pixels.
struct PhotoPlace {
  int left, top, width, height;
};
PhotoPlace PlacePhoto(int windowWidth, int windowHeight, int photoWidth, int photoHeight);

}  // namespace page_engine_test
