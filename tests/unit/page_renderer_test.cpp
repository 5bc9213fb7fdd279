// A page drawn with its photo split between two threads is the page drawn on one, bit for bit.
#include "page_engine/page_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "page_test_support.h"

namespace page_engine {
namespace {

std::vector<uint8_t> ShippedPhoto(const std::string& name) {
  std::ifstream in(page_test::SourceDir() + "/resources/photos/" + name, std::ios::binary);
  // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void. A
  // file that cannot be opened is reported by name, and the test goes on with an empty vector.
  EXPECT_TRUE(in) << name;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The photo drawn at width x height with its top-left at (left, top) of the viewport, cut to it.
PageLayout Placed(int64_t left, int64_t top, int width, int height, int viewportWidth, int viewportHeight) {
  // The box must overlap the viewport, or the visible width or height comes out zero or negative.
  // Placed(-50, -40, 800, 600, 700, 500) gives visible left and top 0, width min(750, 700) - 0 =
  // 700 and height min(560, 500) - 0 = 500.
  PhotoPlacement photo;
  photo.left = left;
  photo.top = top;
  photo.size = TargetSize{width, height};
  photo.visibleLeft = int(std::max<int64_t>(left, 0));
  photo.visibleTop = int(std::max<int64_t>(top, 0));
  photo.visibleWidth = int(std::min<int64_t>(left + width, viewportWidth)) - photo.visibleLeft;
  photo.visibleHeight = int(std::min<int64_t>(top + height, viewportHeight)) - photo.visibleTop;
  return PageLayout{0x102030, photo};
}

TEST(PageRenderer, APhotoDrawnOnTwoThreadsIsThePhotoDrawnOnOne) {
  // The split lies at x = 800 and y = 600, so the 600 x 450 CMYK photo below takes all its pixels
  // from the first colour. Read as C, M, Y, K, 0xFF0000 is full magenta and no other ink.
  const auto pattern = page_test::Quadrants(1600, 1200, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF);
  page_test::JpegOptions cmyk;
  cmyk.cmyk = true;
  const struct {
    const char* what;
    std::vector<uint8_t> jpeg;
    PageLayout layout;
    int viewportWidth, viewportHeight;
  } cases[] = {
      {"progressive, enlarged to fill the height", ShippedPhoto("111-evening-glow.jpg"),
       Placed(240, 0, 1440, 1080, 1920, 1080), 1920, 1080},
      {"the tiny one, enlarged 27 times", ShippedPhoto("118-storm-light.jpg"), Placed(18, 0, 987, 768, 1024, 768),
       1024, 768},
      {"at its own size, a band of rows cut off at the top", ShippedPhoto("112-dune-grass.jpg"),
       Placed(0, -100, 1024, 768, 1024, 600), 1024, 600},
      {"reduced by a DCT scale, cut on every side", page_test::EncodeJpeg(1600, 1200, pattern),
       Placed(-50, -40, 800, 600, 700, 500), 700, 500},
      {"CMYK", page_test::EncodeJpeg(600, 450, pattern, cmyk), Placed(0, 0, 640, 480, 640, 480), 640, 480},
      {"too few rows to share", ShippedPhoto("110-white-night.jpg"), Placed(0, 0, 300, 225, 300, 225), 300, 225},
  };
  for (const auto& c : cases) {
    const Frame one = RenderPage(c.layout, c.jpeg, c.viewportWidth, c.viewportHeight, {}, PhotoThreads::One);
    // The frame handed in differs from the empty one of the first run, so equal results also show
    // that nothing of it remains in the page.
    const Frame two =
        RenderPage(c.layout, c.jpeg, c.viewportWidth, c.viewportHeight, Frame(5, 5, 0xABCDEF), PhotoThreads::Two);
    EXPECT_EQ(two.pixels, one.pixels) << c.what;
    EXPECT_EQ(two.backdrop, one.backdrop) << c.what;
    // Two pages left blank would be equal too, so one pixel 10 in from the visible corner must
    // differ from the page colour. A new case needs a visible part larger than that, and a photo
    // of another colour there.
    EXPECT_NE(one.At(c.layout.photo->visibleLeft + 10, c.layout.photo->visibleTop + 10), 0x102030u)
        << c.what << ": the photo was drawn";
  }
  // A photo that does not decode leaves the page colour, on two threads as on one.
  const std::vector<uint8_t> whole = ShippedPhoto("117-forest-path.jpg");
  // The first half of the bytes keeps the start of the JPEG, so the data breaks off inside the
  // file.
  const std::vector<uint8_t> damaged(whole.begin(), whole.begin() + long(whole.size() / 2));
  const Frame page = RenderPage(Placed(0, 0, 1024, 768, 1024, 768), damaged, 1024, 768, {}, PhotoThreads::Two);
  EXPECT_TRUE(std::all_of(page.pixels.begin(), page.pixels.end(), [](uint32_t p) { return p == 0x102030u; }));
}

}  // namespace
}  // namespace page_engine
