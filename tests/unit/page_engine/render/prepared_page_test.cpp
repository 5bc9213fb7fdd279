// Pages drawn ahead of their navigation: shown only when the files read at navigation are what
// they were drawn from, so every navigation shows exactly the page drawn at that moment.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "page_engine/page/page_file.h"
#include "page_engine/render/page_ahead.h"
#include "page_engine/render/page_loader.h"
#include "page_engine/render/prepared_page.h"
#include "slideshow/show/page_text.h"
#include "slideshow/show/photo_fit.h"
#include "slideshow/show/transition_meta.h"
#include "support/page_test_support.h"
#include "support/temp_folder.h"

namespace page_engine {
namespace {

// The third quadrant is a ^ b, so 0xFF0000 and 0x00FF00 give 0xFFFF00 there. The fourth is the
// same grey in every photo.
std::vector<uint8_t> Photo(int width, int height, uint32_t a, uint32_t b) {
  return page_test::EncodeJpeg(width, height, page_test::Quadrants(width, height, a, b, a ^ b, 0x808080));
}

std::string SlideText(const std::string& photoPath, int windowWidth, int windowHeight, int photoWidth,
                      int photoHeight) {
  return slideshow::BuildSlidePage(
      slideshow::ChooseTransitionMeta(7), windowWidth, windowHeight, photoPath,
      slideshow::ChooseSizeAttribute(windowWidth, windowHeight, photoWidth, photoHeight));
}

TEST(PreparedPage, ShownOnlyWhenTheFilesHoldWhatItWasDrawnFrom) {
  test_support::TempFolder dir;
  const std::string photoPath = dir.Path("ins1.jpg"), otherPath = dir.Path("ins9.jpg"), pagePath = dir.Path("ins2.htm");
  const std::vector<uint8_t> photo = Photo(200, 100, 0xFF0000, 0x00FF00);
  // Repeats the four colours Photo gives `photo`, the third written out as 0xFFFF00, and changes
  // only the JPEG encoding to progressive. The case using it expects no match, so what counts is
  // the bytes of the file and not the picture they decode to.
  const std::vector<uint8_t> samePixelsOtherBytes = page_test::EncodeJpeg(
      200, 100, page_test::Quadrants(200, 100, 0xFF0000, 0x00FF00, 0xFFFF00, 0x808080), {.progressive = true});
  const std::string text = SlideText(photoPath, 320, 240, 200, 100);
  const struct {
    const char* what;
    std::string pageText;           // the page file at navigation
    std::vector<uint8_t> photo;     // the photo file at navigation
    int viewportWidth, viewportHeight;
    // whether the navigation is expected to take over the page prepared from `text` and `photo` at
    // 320 x 240
    bool shown;
  } cases[] = {
      {"the page and photo announced", text, photo, 320, 240, true},
      {"another transition named", slideshow::BuildSlidePage(slideshow::ChooseTransitionMeta(23), 320, 240, photoPath,
                                                             slideshow::SizeAttribute::Width),
       photo, 320, 240, true},
      {"another photograph", text, Photo(200, 100, 0x0000FF, 0xFFFFFF), 320, 240, false},
      {"the same picture encoded otherwise", text, samePixelsOtherBytes, 320, 240, false},
      {"a damaged photograph", text, std::vector<uint8_t>(photo.begin(), photo.begin() + long(photo.size() / 2)), 320,
       240, false},
      {"another viewport", text, photo, 321, 240, false},
      {"fitted by height instead", slideshow::BuildSlidePage(slideshow::ChooseTransitionMeta(7), 320, 240, photoPath,
                                                             slideshow::SizeAttribute::Height),
       photo, 320, 240, false},
      {"another photo file", SlideText(otherPath, 320, 240, 200, 100), photo, 320, 240, false},
      {"the blank page", slideshow::BuildBlankPage(slideshow::ChooseTransitionMeta(7)), photo, 320, 240, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    page_test::WriteFile(pagePath, c.pageText);
    page_test::WriteFile(photoPath, c.photo);
    // Both names hold the same photo, so the case naming otherPath differs from the prepared page
    // in nothing but the path written in its text.
    page_test::WriteFile(otherPath, c.photo);
    // Prepared anew for each case, because the page is marked and moved away below. It is drawn
    // from the announced text and photo whatever this case wrote to disk.
    PreparedPage ahead = PreparePage(text, photo, 320, 240);
    // Loaded with no prepared page on offer, this is the reference for what the navigation has to
    // show.
    RenderedPage fresh = LoadPage(pagePath, c.viewportWidth, c.viewportHeight);
    if (c.shown) {
      // Has to come before the mark below, which makes the two frames differ in their first pixel.
      EXPECT_EQ(ahead.frame.pixels, fresh.frame.pixels) << "drawn ahead as the navigation draws it";
    }
    // A mark only the page drawn ahead carries tells whether it was the one shown (marked, the
    // frame no longer holds what its backdrop tells).
    ahead.frame.pixels.at(0) ^= 1;
    ahead.frame.backdrop.reset();
    const RenderedPage page = LoadPage(pagePath, c.viewportWidth, c.viewportHeight, {}, {}, std::move(ahead));
    // The reference gets the same mark when the prepared page should be shown. One comparison of
    // pixels then proves both the choice and the content: a prepared page used wrongly, or wrongly
    // passed over, differs in pixel 0.
    if (c.shown) fresh.frame.pixels.at(0) ^= 1;
    EXPECT_EQ(page.frame.width, fresh.frame.width);
    EXPECT_EQ(page.frame.height, fresh.frame.height);
    EXPECT_EQ(page.frame.pixels, fresh.frame.pixels);
    // The reference read its exit from the page file, so a prepared page shown under another
    // transition must take its exit from the text found at navigation, not from the text it was
    // drawn from.
    EXPECT_EQ(page.exit.pattern, fresh.exit.pattern);
    EXPECT_EQ(page.drawnAhead, c.shown);
  }
}

TEST(PreparedPage, AnUnusedPageLendsItsMemoryToTheNavigation) {
  test_support::TempFolder dir;
  const std::string photoPath = dir.Path("ins1.jpg"), pagePath = dir.Path("ins2.htm");
  const std::vector<uint8_t> photo = Photo(64, 48, 0xFF0000, 0x00FF00);
  // The file holds a blue and green photo while the page below is prepared from a red and green
  // one, so it cannot be shown. Photo size and viewport are equal, so the rejected frame has just
  // the size the navigation needs.
  page_test::WriteFile(photoPath, Photo(64, 48, 0x0000FF, 0x00FF00));
  page_test::WriteFile(pagePath, SlideText(photoPath, 320, 240, 64, 48));
  PreparedPage ahead = PreparePage(SlideText(photoPath, 320, 240, 64, 48), photo, 320, 240);
  // Taken before the move and only compared afterwards, never read through.
  const uint32_t* memory = ahead.frame.pixels.data();
  ahead.frame.pixels.at(0) ^= 1;  // what it holds is drawn over
  ahead.frame.backdrop.reset();   // and is no longer what its backdrop tells
  // Loaded while `ahead` still owns its pixels, so the reference lies in memory of its own.
  const RenderedPage fresh = LoadPage(pagePath, 320, 240);
  const RenderedPage page = LoadPage(pagePath, 320, 240, {}, {}, std::move(ahead));
  EXPECT_EQ(page.frame.pixels, fresh.frame.pixels);
  EXPECT_EQ(page.frame.pixels.data(), memory);
}

}  // namespace
}  // namespace page_engine
