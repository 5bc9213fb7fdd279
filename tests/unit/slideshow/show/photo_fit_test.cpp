// The photo fit: whether a photograph fills the window by height or by width.
#include <gtest/gtest.h>

#include "slideshow/show/page_text.h"
#include "slideshow/show/photo_fit.h"

using namespace slideshow;

TEST(PhotoFit, FillsTheHeightOnlyWhenTheScaledPhotoIsNarrower) {
  struct Case {
    int windowWidth, windowHeight, photoWidth, photoHeight;
    SizeAttribute expected;
  };
  const Case cases[] = {
      {1024, 768, 1024, 768, SizeAttribute::Width},   // exact fit
      {1280, 1024, 1024, 768, SizeAttribute::Width},  // 1365 > 1280
      {1280, 1024, 756, 768, SizeAttribute::Height},  // 1008 < 1280
      {1024, 768, 756, 768, SizeAttribute::Height},   // 756 < 1024
      {1280, 1024, 36, 28, SizeAttribute::Width},     // 1317 > 1280
      {152, 112, 1024, 768, SizeAttribute::Height},   // preview: 149 < 152
      {3, 5, 1, 2, SizeAttribute::Height},            // 2.5 rounds to even 2 < 3
      {3, 7, 1, 2, SizeAttribute::Width},             // 3.5 rounds to even 4 >= 3
      {4, 7, 1, 2, SizeAttribute::Width},             // 4 is not less than 4
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseSizeAttribute(c.windowWidth, c.windowHeight, c.photoWidth, c.photoHeight), c.expected)
        << c.windowWidth << "x" << c.windowHeight << " photo " << c.photoWidth << "x" << c.photoHeight;
  }
}
