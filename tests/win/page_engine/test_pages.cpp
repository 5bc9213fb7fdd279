/*
 * Builds the tests' inputs by handing page and meta text to the slideshow's own builders, so the
 * tests load the markup the show writes. The photo's expected place comes from the same size rule
 * that the slide page uses, which keeps the two in step.
 */
#include "test_pages.h"

#include <cmath>

#include "slideshow/show/page_text.h"
#include "slideshow/show/photo_fit.h"
#include "slideshow/show/transition_meta.h"

namespace page_engine_test {

void WriteJpeg(const std::string& path, int width, int height, const test_support::PixelSource& pixel) {
  test_support::JpegOptions options;
  options.quality = 95;
  options.fullChroma = true;
  test_support::WriteFile(path, test_support::EncodeJpeg(width, height, pixel, options));
}

std::string ExitMeta(int effect) { return slideshow::ChooseTransitionMeta(effect); }

std::string BlankPageText(const std::string& meta) { return slideshow::BuildBlankPage(meta); }

std::string SlidePageText(const std::string& meta, int windowWidth, int windowHeight, const std::string& photoPath,
                          int photoWidth, int photoHeight) {
  return slideshow::BuildSlidePage(meta, windowWidth, windowHeight, photoPath,
                                   slideshow::ChooseSizeAttribute(windowWidth, windowHeight, photoWidth, photoHeight));
}

PhotoPlace PlacePhoto(int windowWidth, int windowHeight, int photoWidth, int photoHeight) {
  if (slideshow::ChooseSizeAttribute(windowWidth, windowHeight, photoWidth, photoHeight) ==
      slideshow::SizeAttribute::Height) {
    // The photo fills the height and is centred across: 1024 x 768 in a 3840 x 2160 window becomes
    // 2880 wide at left 480. An odd spare pixel falls on the right.
    const int width = int(std::lround(double(photoWidth) * windowHeight / photoHeight));
    return {(windowWidth - width) / 2, 0, width, windowHeight};
  }
  const int height = int(std::lround(double(photoHeight) * windowWidth / photoWidth));
  return {0, (windowHeight - height) / 2, windowWidth, height};
}

}  // namespace page_engine_test
