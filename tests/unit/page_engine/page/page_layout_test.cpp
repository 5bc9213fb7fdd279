// Page layout: where the photo of a slide page lands, for the show's windows and photos.
#include "page_engine/page/page_layout.h"

#include <gtest/gtest.h>

#include "slideshow/show/page_text.h"
#include "slideshow/show/photo_fit.h"
#include "slideshow/show/transition_meta.h"
#include "support/page_test_support.h"

namespace page_engine {
namespace {

struct SlideCase {
  const char* name;
  int windowWidth, windowHeight;  // the page's W and H
  int photoWidth, photoHeight;
  int viewportWidth, viewportHeight;
  bool fillsHeight;              // what the show's fit test decides
  int left, top, width, height;  // where the photo lands
};

// The page the show writes for this window and photo, with the size attribute of its fit test.
ParsedPage ShowsPage(const SlideCase& c) {
  const slideshow::SizeAttribute size =
      slideshow::ChooseSizeAttribute(c.windowWidth, c.windowHeight, c.photoWidth, c.photoHeight);
  EXPECT_EQ(size == slideshow::SizeAttribute::Height, c.fillsHeight) << c.name;
  return ParsePage(
      slideshow::BuildSlidePage(slideshow::ChooseTransitionMeta(3), c.windowWidth, c.windowHeight, "/tmp/p.jpg", size));
}

TEST(PageLayout, ShowsPhotosInShowsWindows) {
  // Preview: the window is 152 x 112, its browser at least 700 wide and taller by the scroll bar.
  const SlideCase cases[] = {
      {"1024x768 photo, 1024x768 window", 1024, 768, 1024, 768, 1024, 768, false, 0, 0, 1024, 768},
      {"1024x768 photo, 1280x1024 window", 1280, 1024, 1024, 768, 1280, 1024, false, 0, 32, 1280, 960},
      {"756x768 photo, 1024x768 window", 1024, 768, 756, 768, 1024, 768, true, 134, 0, 756, 768},
      {"756x768 photo, 1280x1024 window", 1280, 1024, 756, 768, 1280, 1024, true, 136, 0, 1008, 1024},
      // 768 / 28 x 36 = 987.43: the photo is enlarged 27-fold.
      {"36x28 photo, 1024x768 window", 1024, 768, 36, 28, 1024, 768, true, 18, 0, 987, 768},
      // 1280 x 28 / 36 = 995.56 rounds to 996.
      {"36x28 photo, 1280x1024 window", 1280, 1024, 36, 28, 1280, 1024, false, 0, 14, 1280, 996},
      // 112 / 768 x 1024 = 149.33.
      {"1024x768 photo, preview", 152, 112, 1024, 768, 700, 132, true, 1, 0, 149, 112},
      {"756x768 photo, preview", 152, 112, 756, 768, 700, 132, true, 21, 0, 110, 112},
      {"36x28 photo, preview", 152, 112, 36, 28, 700, 132, true, 4, 0, 144, 112},
      // A browser narrower than the page: the photo is cut at the viewport's edge.
      {"1024x768 photo, narrow viewport", 1280, 1024, 1024, 768, 1000, 700, false, 0, 32, 1280, 960},
  };
  for (const SlideCase& c : cases) {
    const PageLayout layout =
        LayOutPage(ShowsPage(c), PhotoSize{c.photoWidth, c.photoHeight}, c.viewportWidth, c.viewportHeight);
    EXPECT_EQ(layout.fillColour, Rgb(0, 0, 0)) << c.name;
    ASSERT_TRUE(layout.photo) << c.name;
    const PhotoPlacement& photo = *layout.photo;
    EXPECT_EQ(photo.left, c.left) << c.name;
    EXPECT_EQ(photo.top, c.top) << c.name;
    EXPECT_EQ(photo.size, (TargetSize{c.width, c.height})) << c.name;
    // Visible: clipped to the cell (W x H) and the viewport.
    const int right = std::min({c.left + c.width, c.windowWidth, c.viewportWidth});
    const int bottom = std::min({c.top + c.height, c.windowHeight, c.viewportHeight});
    EXPECT_EQ(photo.visibleLeft, c.left) << c.name;
    EXPECT_EQ(photo.visibleTop, c.top) << c.name;
    EXPECT_EQ(photo.visibleWidth, right - c.left) << c.name;
    EXPECT_EQ(photo.visibleHeight, bottom - c.top) << c.name;
    EXPECT_EQ(photo.VisibleRegion(), (TargetRegion{0, 0, right - c.left, bottom - c.top})) << c.name;
  }
}

ParsedPage CellPage(int cellWidth, int cellHeight, const char* imageAttributes) {
  return ParsePage("<body bgcolor=#336699><table width=999 height=999><tr><td width=" + std::to_string(cellWidth) +
                   " height=" + std::to_string(cellHeight) + "><div align=center><img src=/tmp/p.jpg " +
                   imageAttributes + "></div></td></tr></table>");
}

TEST(PageLayout, OverflowIsClippedToTheCellFromItsTopLeft) {
  // Natural size 400 x 300 in a 200 x 100 cell: a browser starts an overflowing line at its left
  // edge and grows the cell downwards, so the photo starts at the cell's corner.
  const PageLayout layout = LayOutPage(CellPage(200, 100, ""), PhotoSize{400, 300}, 1000, 1000);
  ASSERT_TRUE(layout.photo);
  EXPECT_EQ(layout.fillColour, Rgb(0x33, 0x66, 0x99));
  EXPECT_EQ(layout.photo->left, 0);
  EXPECT_EQ(layout.photo->top, 0);
  EXPECT_EQ(layout.photo->size, (TargetSize{400, 300}));
  EXPECT_EQ(layout.photo->visibleWidth, 200);
  EXPECT_EQ(layout.photo->visibleHeight, 100);

  // A tall photo filling the height of a wide cell fits: centred horizontally.
  const PageLayout tall = LayOutPage(CellPage(200, 100, "height=100%"), PhotoSize{100, 200}, 1000, 1000);
  ASSERT_TRUE(tall.photo);
  EXPECT_EQ(tall.photo->left, 75);
  EXPECT_EQ(tall.photo->size, (TargetSize{50, 100}));

  // Filling the width with a tall photo overflows the height: clipped at the cell's bottom.
  const PageLayout cut = LayOutPage(CellPage(200, 100, "width=100%"), PhotoSize{100, 200}, 1000, 1000);
  ASSERT_TRUE(cut.photo);
  EXPECT_EQ(cut.photo->top, 0);
  EXPECT_EQ(cut.photo->size, (TargetSize{200, 400}));
  EXPECT_EQ(cut.photo->visibleHeight, 100);
}

TEST(PageLayout, SizeAttributes) {
  const struct {
    const char* attributes;
    TargetSize size;
    int64_t left, top;
  } cases[] = {
      {"", {40, 30}, 80, 35},                        // natural size, centred
      {"height=100%", {133, 100}, 33, 0},            // 100 x 40 / 30 = 133.3
      {"width=100%", {200, 150}, 0, 0},              // overflows the height: clipped
      {"height=100% width=100%", {200, 100}, 0, 0},  // both: stretched
  };
  for (const auto& c : cases) {
    const PageLayout layout = LayOutPage(CellPage(200, 100, c.attributes), PhotoSize{40, 30}, 1000, 1000);
    ASSERT_TRUE(layout.photo) << c.attributes;
    EXPECT_EQ(layout.photo->size, c.size) << c.attributes;
    EXPECT_EQ(layout.photo->left, c.left) << c.attributes;
    EXPECT_EQ(layout.photo->top, c.top) << c.attributes;
  }
}

TEST(PageLayout, RoundsHalvesUp) {
  // 100 x 3 / 2 = 150 exactly; 101 x 3 / 2 = 151.5 gives 152; 5 x 1 / 2 = 2.5 gives 3.
  EXPECT_EQ(LayOutPage(CellPage(1000, 100, "height=100%"), PhotoSize{3, 2}, 2000, 2000).photo->size.width, 150);
  EXPECT_EQ(LayOutPage(CellPage(1000, 101, "height=100%"), PhotoSize{3, 2}, 2000, 2000).photo->size.width, 152);
  EXPECT_EQ(LayOutPage(CellPage(5, 1000, "width=100%"), PhotoSize{2, 1}, 2000, 2000).photo->size.height, 3);
}

TEST(PageLayout, NoPhotoWhereNothingOfItShows) {
  const ParsedPage page = CellPage(200, 100, "height=100%");
  EXPECT_FALSE(LayOutPage(page, std::nullopt, 1000, 1000).photo);         // unreadable photo
  EXPECT_FALSE(LayOutPage(page, PhotoSize{0, 10}, 1000, 1000).photo);     // nonsense size
  EXPECT_FALSE(LayOutPage(page, PhotoSize{10, 10}, 0, 1000).photo);       // no viewport
  EXPECT_FALSE(LayOutPage(page, PhotoSize{1, 30000}, 1000, 1000).photo);  // rounds to 0 wide
  EXPECT_FALSE(LayOutPage(ParsePage(slideshow::BuildBlankPage("")), PhotoSize{10, 10}, 100, 100).photo);
  // Centred in a cell that lies wholly below the viewport.
  const PageLayout below = LayOutPage(CellPage(100, 5000, ""), PhotoSize{10, 10}, 100, 100);
  EXPECT_FALSE(below.photo);
  EXPECT_EQ(below.fillColour, Rgb(0x33, 0x66, 0x99));
}

TEST(PageLayout, HugeCellsStayInRange) {
  // The largest cell a page can ask for and the most extreme aspect: 64-bit sizes, a visible part
  // inside the viewport.
  const ParsedPage page = CellPage(kMaxPageLength, kMaxPageLength, "height=100%");
  const PageLayout layout = LayOutPage(page, PhotoSize{65535, 1}, 800, 600);
  ASSERT_TRUE(layout.photo);
  EXPECT_EQ(layout.photo->size.width, int64_t(kMaxPageLength) * 65535);
  EXPECT_EQ(layout.photo->visibleWidth, 800);
  EXPECT_EQ(layout.photo->visibleHeight, 600);
}

TEST(PageLayout, MissingCellSizesFallBackToTableThenViewport) {
  const ParsedPage tableOnly =
      ParsePage("<table width=300 height=200><tr><td><div align=center><img src=/p.jpg height=100%>");
  const PageLayout a = LayOutPage(tableOnly, PhotoSize{100, 100}, 1000, 1000);
  ASSERT_TRUE(a.photo);
  EXPECT_EQ(a.photo->size, (TargetSize{200, 200}));
  EXPECT_EQ(a.photo->left, 50);

  const PageLayout b = LayOutPage(ParsePage("<img src=/p.jpg width=100%>"), PhotoSize{100, 50}, 640, 480);
  ASSERT_TRUE(b.photo);
  EXPECT_EQ(b.photo->size, (TargetSize{640, 320}));
  EXPECT_EQ(b.photo->top, 80);
  EXPECT_EQ(b.fillColour, kDefaultPageColour);
}

}  // namespace
}  // namespace page_engine
