// LoadPage end to end: real page and photo files in a temporary folder, pixels in the frame.
#include "page_engine/render/page_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "page_engine/page/page_file.h"
#include "slideshow/show/page_text.h"
#include "slideshow/show/photo_fit.h"
#include "slideshow/show/transition_meta.h"
#include "support/page_test_support.h"

namespace page_engine {
namespace {

using page_test::NearColour;
using page_test::Quadrants;

// Pixels are 0xRRGGBB. The four differ strongly from one another and from the page's black, so a
// photo that is shifted, mirrored or left out shows up at the sampled points.
constexpr uint32_t kRed = 0xFF0000, kLime = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// The tests go through one photo file and one page file. Each WriteSlide overwrites both, so a
// test that needs the earlier bytes must load the page or read the file before it calls again.
class PageLoader : public ::testing::Test {
 protected:
  // Writes a quadrant photo and the show's slide page for it; returns the page's path.
  std::string WriteSlide(int windowWidth, int windowHeight, int photoWidth, int photoHeight, const std::string& meta,
                         bool progressive = false) {
    page_test::JpegOptions options;
    options.progressive = progressive;
    page_test::WriteFile(
        photoPath_, page_test::EncodeJpeg(photoWidth, photoHeight,
                                          Quadrants(photoWidth, photoHeight, kRed, kLime, kBlue, kWhite), options));
    // The page holds the photo's path, not its pixels, so a test can swap the photo's bytes
    // afterwards and load the same page again.
    page_test::WriteFile(pagePath_, slideshow::BuildSlidePage(meta, windowWidth, windowHeight, photoPath_,
                                                              slideshow::ChooseSizeAttribute(windowWidth, windowHeight,
                                                                                             photoWidth, photoHeight)));
    return pagePath_;
  }

  // The photo's four quadrants within [left, left + width) x [top, top + height), black around it.
  static void ExpectPhotoAt(const Frame& frame, int left, int top, int width, int height) {
    // The points at 1/4 and 3/4 are the middles of the quadrants, away from the seams where
    // scaling and JPEG mix colours. A photo of 1280 x 960 at top 32 is sampled at x 320 and 960, y
    // 272 and 752.
    const int xs[2] = {left + width / 4, left + width * 3 / 4};
    const int ys[2] = {top + height / 4, top + height * 3 / 4};
    const uint32_t colours[4] = {kRed, kLime, kBlue, kWhite};
    // The low bit of i picks the column and the high bit the row: top left, top right, bottom
    // left, bottom right, the order of the colours above.
    for (int i = 0; i < 4; ++i) {
      EXPECT_TRUE(NearColour(frame.At(xs[i % 2], ys[i / 2]), colours[i], 12)) << "quadrant " << i;
    }
    // Just inside the photo's edges: photo colours; just outside: the page's black.
    EXPECT_TRUE(NearColour(frame.At(left, top), kRed, 40));
    EXPECT_TRUE(NearColour(frame.At(left + width - 1, top + height - 1), kWhite, 40));
    // A photo flush with an edge of the frame has no neighbour there; reading one would leave the
    // frame. The same holds for the three checks below.
    if (left > 0) {
      EXPECT_EQ(frame.At(left - 1, top + height / 2), 0u);
    }
    if (top > 0) {
      EXPECT_EQ(frame.At(left + width / 2, top - 1), 0u);
    }
    if (left + width < frame.width) {
      EXPECT_EQ(frame.At(left + width, top + height / 2), 0u);
    }
    if (top + height < frame.height) {
      EXPECT_EQ(frame.At(left + width / 2, top + height), 0u);
    }
  }

  // The frame says what it holds outside its content, and says it truly: a transition draws
  // nothing there.
  static void ExpectBackdropHolds(const Frame& frame) {
    ASSERT_TRUE(frame.backdrop.has_value());
    const PixelRect& content = frame.backdrop->content;
    // Counting first gives one failure with a total instead of one for each wrong pixel.
    int wrong = 0;
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        // The right and bottom bounds are exclusive. With an empty content rectangle no pixel is
        // inside, so the whole frame has to be the fill.
        const bool inside = x >= content.left && x < content.right && y >= content.top && y < content.bottom;
        wrong += !inside && frame.At(x, y) != frame.backdrop->fill;
      }
    }
    EXPECT_EQ(wrong, 0) << "pixels outside the content that are not the fill";
  }

  // Must stay the first member: the two paths below are initialised from it, and members are
  // initialised in the order they are declared.
  test_support::TempFolder dir_;
  std::string photoPath_ = dir_.Path("ins1A2B.jpg");
  std::string pagePath_ = dir_.Path("ins1A2C.htm");
};

TEST_F(PageLoader, FullScreenSlides) {
  // The photo is scaled to fit the window, up or down, and centred. 756 x 768 in 1280 x 1024 grows
  // by 4/3 to 1008 x 1024, leaving 272 columns, 136 on each side. 36 x 28 in 1024 x 768 becomes
  // 987.4 wide, cut to 987, and the odd 37 columns left over put it at 18.
  const struct {
    int windowWidth, windowHeight, photoWidth, photoHeight;
    int left, top, width, height;
  } cases[] = {
      {1024, 768, 1024, 768, 0, 0, 1024, 768},
      {1280, 1024, 1024, 768, 0, 32, 1280, 960},
      {1280, 1024, 756, 768, 136, 0, 1008, 1024},
      {1024, 768, 36, 28, 18, 0, 987, 768},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.photoWidth) + "x" + std::to_string(c.photoHeight) + " photo in " +
                 std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight));
    const RenderedPage page = LoadPage(
        WriteSlide(c.windowWidth, c.windowHeight, c.photoWidth, c.photoHeight, slideshow::ChooseTransitionMeta(7)),
        c.windowWidth, c.windowHeight);
    // The size is asserted, not just expected, because the checks below read pixels by position.
    ASSERT_EQ(page.frame.width, c.windowWidth);
    ASSERT_EQ(page.frame.height, c.windowHeight);
    EXPECT_EQ(page.exit.kind, ExitKind::Reveal);
    EXPECT_EQ(page.exit.pattern, 7);
    EXPECT_DOUBLE_EQ(page.exit.durationSeconds, 3.0);
    ExpectPhotoAt(page.frame, c.left, c.top, c.width, c.height);
    ExpectBackdropHolds(page.frame);
    // ExpectBackdropHolds alone would accept a content as large as the frame; this pins it to the
    // photo. The rectangle takes right and bottom edges, not sizes: the third case gives {136, 0,
    // 1144, 1024}.
    EXPECT_EQ(page.frame.backdrop->content, (PixelRect{c.left, c.top, c.left + c.width, c.top + c.height}));
  }
}

// A frame handed in for its memory holds whatever its last page left; the page drawn in it is
// the page drawn fresh, around the photo, under it, and where a damaged photo leaves its place.
// Frames of earlier pages tell by their backdrops where they hold the page colour already.
TEST_F(PageLoader, PageDrawnInARecycledFrameIsThePageDrawnFresh) {
  struct Recycled {
    std::string what;
    Frame frame;
  };
  std::vector<Recycled> recycled;
  // The page's own size, a larger one and a smaller one, in a colour the page never uses, so that
  // any pixel left over is seen.
  for (const auto& [width, height] : {std::pair{320, 240}, std::pair{640, 480}, std::pair{100, 50}}) {
    recycled.push_back({"no backdrop, " + std::to_string(width) + "x" + std::to_string(height),
                        Frame(width, height, 0x00ABCDEF)});
  }
  // These shapes leave backdrops with the page colour at the sides, above and below, or nowhere. A
  // 100 x 200 photo leaves bars left and right, a 400 x 100 one above and below, and a 320 x 240
  // one fills the page.
  for (const auto& [width, height] : {std::pair{100, 200}, std::pair{400, 100}, std::pair{200, 100},
                                      std::pair{16, 16}, std::pair{320, 240}}) {
    recycled.push_back({"the page of a " + std::to_string(width) + "x" + std::to_string(height) + " photo",
                        LoadPage(WriteSlide(320, 240, width, height, slideshow::ChooseTransitionMeta(7)), 320, 240)
                            .frame});
  }
  // Its backdrop truthfully says the frame is one fill throughout, but not the page's black.
  // Trusting the backdrop without comparing the fill would leave this colour around the photo.
  Frame otherColour(320, 240, 0x00123456);
  otherColour.backdrop = Backdrop{0x00123456, {}};
  recycled.push_back({"a page of another colour", std::move(otherColour)});

  // Has to follow the loop above, whose slides were written to the same two files.
  const std::string path = WriteSlide(320, 240, 100, 100, slideshow::ChooseTransitionMeta(7));  // page colour on all sides
  const auto photo = *ReadLocalFile(photoPath_, kMaxPhotoFileBytes);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } photos[] = {
      {"photo", photo},
      {"truncated photo", std::vector<uint8_t>(photo.begin(), photo.begin() + long(photo.size() / 2))},
  };
  for (const auto& p : photos) {
    page_test::WriteFile(photoPath_, p.bytes);
    const RenderedPage fresh = LoadPage(path, 320, 240);
    for (const Recycled& r : recycled) {
      SCOPED_TRACE(std::string(p.what) + ", recycled: " + r.what);
      // A copy is handed in, as the same recycled frame is needed again for the second photo.
      const RenderedPage page = LoadPage(path, 320, 240, {}, Frame(r.frame));
      EXPECT_EQ(page.frame.width, 320);
      EXPECT_EQ(page.frame.height, 240);
      EXPECT_EQ(page.frame.pixels, fresh.frame.pixels);
      EXPECT_EQ(page.frame.backdrop, fresh.frame.backdrop);
      ExpectBackdropHolds(page.frame);
    }
  }
}

// The photo is fitted to the preview window, not to the viewport: 1024 x 768 at height 112 is 149
// wide, and the 3 columns left over put it at x = 1. Centred in the 700 columns it would start
// near 275.
TEST_F(PageLoader, PreviewInAWiderBrowser) {
  // A 152 x 112 preview window; its browser is 700 wide and reaches below the window.
  const RenderedPage page =
      LoadPage(WriteSlide(152, 112, 1024, 768, slideshow::ChooseTransitionMeta(23), true), 700, 132);
  ASSERT_EQ(page.frame.width, 700);
  ASSERT_EQ(page.frame.height, 132);
  // Number 23 of the show's choice is read back as the fade, not as a reveal with a pattern.
  EXPECT_EQ(page.exit.kind, ExitKind::Blend);
  ExpectPhotoAt(page.frame, 1, 0, 149, 112);
  // The photo covers columns 1 to 149. These are the window's margins, the first column past the
  // window, and points out to the viewport's last column.
  for (int x : {0, 150, 151, 152, 400, 699}) EXPECT_EQ(page.frame.At(x, 50), 0u) << x;
  for (int y : {112, 120, 131}) EXPECT_EQ(page.frame.At(70, y), 0u) << y;
  ExpectBackdropHolds(page.frame);
}

TEST_F(PageLoader, PhotoNamedByFileUrl) {
  page_test::WriteFile(photoPath_, page_test::EncodeJpeg(64, 48, Quadrants(64, 48, kRed, kLime, kBlue, kWhite)));
  page_test::WriteFile(pagePath_,
                       "<body bgcolor=#000000><table><tr><td width=64 height=48><div align=center>"
                       "<img src=\"file://" +
                           photoPath_ + "\" height=\"100%\"></div></td></tr></table>");
  const RenderedPage page = LoadPage(pagePath_, 100, 100);
  ExpectPhotoAt(page.frame, 0, 0, 64, 48);
}

// A path as the show keeps it: UTF-8 on every platform.
std::string Utf8Path(const std::filesystem::path& path) {
  // In C++20 u8string gives char8_t text, which does not convert to std::string, so it is copied
  // unit by unit. path.string() would use the native narrow encoding, which need not be UTF-8 on
  // Windows.
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

void WriteBytesTo(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  // Closing flushes what is still buffered, so the check below also catches a write that fails
  // only then.
  out.close();
  ASSERT_TRUE(out) << "cannot write " << Utf8Path(path);
}

// Folders named in characters a Western code page lacks ("写真" of a user with a Chinese name), has
// ("Zoë") or that read as a reference: the page file, written as the show writes it, names the photo
// there, and the engine reads it back to the photo.
TEST_F(PageLoader, PhotoInAFolderOfAnyName) {
  // The last name holds its references literally. Were they decoded once too often, the engine
  // would look for "Tom & Jerry A" and find no photo.
  for (const char8_t* name : {u8"\u5199\u771F", u8"Zo\u00EB", u8"Tom &amp; Jerry &#65;"}) {
    const std::filesystem::path folder = dir_.Folder() / std::filesystem::path(name);
    std::filesystem::create_directories(folder);
    const std::string photo = Utf8Path(folder / "ins1A2B.jpg");
    const std::vector<uint8_t> jpeg = page_test::EncodeJpeg(64, 48, Quadrants(64, 48, kRed, kLime, kBlue, kWhite));
    WriteBytesTo(folder / "ins1A2B.jpg", std::string_view(reinterpret_cast<const char*>(jpeg.data()), jpeg.size()));
    const std::string text = slideshow::BuildSlidePage(slideshow::ChooseTransitionMeta(23), 64, 48, photo,
                                                       slideshow::SizeAttribute::Height);
    WriteBytesTo(folder / "ins1A2C.htm", PageFileBytes(text));

    const RenderedPage page = LoadPage(Utf8Path(folder / "ins1A2C.htm"), 64, 48);
    SCOPED_TRACE(photo);
    ExpectPhotoAt(page.frame, 0, 0, 64, 48);
    EXPECT_EQ(page.exit.kind, ExitKind::Blend);
  }
}

// True for a frame without pixels as well, so a test that cares about the size has to check it
// separately.
bool AllPixels(const Frame& frame, uint32_t colour) {
  for (uint32_t p : frame.pixels) {
    if (p != colour) return false;
  }
  return true;
}

// White tells this page from the show's own, which are black even when their photo is missing.
TEST_F(PageLoader, MissingPageIsABlankPageWithoutTransition) {
  const RenderedPage page = LoadPage(dir_.Path("nothing.htm"), 320, 200);
  EXPECT_EQ(page.frame.width, 320);
  EXPECT_EQ(page.frame.height, 200);
  EXPECT_TRUE(AllPixels(page.frame, 0xFFFFFF));
  EXPECT_EQ(page.exit.kind, ExitKind::None);
}

TEST_F(PageLoader, OversizedPageIsNotRead) {
  // A valid page, padded with spaces to one byte over the limit. Had it been read, the frame would
  // be black and the exit a transition, so white and None show that it was refused for its size.
  std::string huge = slideshow::BuildBlankPage(slideshow::ChooseTransitionMeta(3));
  huge.resize(kMaxPageFileBytes + 1, ' ');
  page_test::WriteFile(pagePath_, huge);
  const RenderedPage page = LoadPage(pagePath_, 50, 50);
  EXPECT_TRUE(AllPixels(page.frame, 0xFFFFFF));
  EXPECT_EQ(page.exit.kind, ExitKind::None);
}

TEST_F(PageLoader, BadPhotosGiveThePageWithoutThem) {
  const std::string page = WriteSlide(320, 240, 64, 48, slideshow::ChooseTransitionMeta(5));
  const auto good = *ReadLocalFile(photoPath_, kMaxPhotoFileBytes);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2))},
      {"empty", {}},
      {"not a JPEG", std::vector<uint8_t>(1000, 'x')},
  };
  for (const auto& c : cases) {
    page_test::WriteFile(photoPath_, c.bytes);
    const RenderedPage rendered = LoadPage(page, 320, 240);
    // Half a photo is not drawn in part here: the page stays black all over, yet keeps its own
    // transition.
    EXPECT_TRUE(AllPixels(rendered.frame, 0)) << c.what;
    EXPECT_EQ(rendered.exit.pattern, 5) << c.what;
    ExpectBackdropHolds(rendered.frame);
  }
  std::remove(photoPath_.c_str());
  const RenderedPage missing = LoadPage(page, 320, 240);
  EXPECT_TRUE(AllPixels(missing.frame, 0));
  EXPECT_EQ(missing.frame.backdrop, (Backdrop{0, {}})) << "black all over";
  EXPECT_EQ(missing.exit.kind, ExitKind::Reveal);
}

TEST_F(PageLoader, FilesAreReadAtNavigation) {
  const std::string page = WriteSlide(320, 240, 64, 48, slideshow::ChooseTransitionMeta(1));
  const RenderedPage first = LoadPage(page, 320, 240);
  // The show rewrites both files for the next slide; the page already loaded is unchanged.
  page_test::WriteFile(photoPath_, page_test::EncodeJpeg(64, 48, [](int, int) { return kBlue; }));
  // The new page names no photo, so the second load must be black although a blue photo now lies
  // at the old path.
  page_test::WriteFile(pagePath_, slideshow::BuildBlankPage(slideshow::ChooseTransitionMeta(23)));
  ExpectPhotoAt(first.frame, 0, 0, 320, 240);
  EXPECT_EQ(first.exit.pattern, 1);
  const RenderedPage second = LoadPage(page, 320, 240);
  EXPECT_EQ(second.exit.kind, ExitKind::Blend);
  EXPECT_TRUE(AllPixels(second.frame, 0));
}

TEST_F(PageLoader, EmptyOrNegativeViewport) {
  const std::string page = WriteSlide(320, 240, 64, 48, slideshow::ChooseTransitionMeta(1));
  // A viewport with no area gives an empty frame rather than an error, even when only one side is
  // negative.
  EXPECT_TRUE(LoadPage(page, 0, 0).frame.Empty());
  EXPECT_TRUE(LoadPage(page, -5, 100).frame.Empty());
}

}  // namespace
}  // namespace page_engine
