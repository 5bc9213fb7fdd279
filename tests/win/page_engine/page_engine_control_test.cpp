// The page view under Wine: real page files naming real JPEGs, a real child window, frames read
// back from the control's back buffer and from the screen.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host_window.h"
#include "page_engine/transitions/compositor.h"
#include "page_engine/win/frame_timer.h"
#include "page_engine/win/page_view.h"
#include "test_pages.h"
#include "ui/application.h"
#include "ui/win_handles.h"

namespace page_engine_test {
namespace {

using page_engine::Frame;
using page_engine::PageView;

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;
constexpr uint32_t kCyan = 0x00FFFF, kMagenta = 0xFF00FF, kYellow = 0xFFFF00, kGrey = 0x808080;

struct Photo {
  std::string path;
  int width, height;
  uint32_t quadrant[4];  // top-left, top-right, bottom-left, bottom-right
};

bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  }
  return true;
}

// The page part of a back-buffer snapshot: the page's origin is 2 pixels inside the control.
Frame PageArea(const Frame& control, int width, int height) {
  Frame page(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) page.Row(y)[x] = control.At(x + 2, y + 2) & 0x00FFFFFF;
  return page;
}

class PageViewTest : public ::testing::Test {
 protected:
  static constexpr int kW = 800, kH = 600;

  PageViewTest() {
    // Where the slideshow's window creation leaves the browser: at the form's right edge.
    view_ = std::make_unique<PageView>(host_.Handle(), kW, 0, 100, 100, [this] { return now_; });
    view_->SetFrameListener([this](double t) {
      ++framesPainted_;
      lastPaintedAt_ = t;
    });
    WriteJpeg(portrait_.path, portrait_.width, portrait_.height,
              Quadrants(portrait_.width, portrait_.height, kRed, kGreen, kBlue, kWhite));
    WriteJpeg(landscape_.path, landscape_.width, landscape_.height,
              Quadrants(landscape_.width, landscape_.height, kCyan, kMagenta, kYellow, kGrey));
  }

  std::string WritePage(const std::string& name, const std::string& text) {
    const std::string path = folder_.Path(name);
    test_support::WriteFile(path, text);
    return path;
  }

  std::string SlidePage(const std::string& name, const std::string& meta, const Photo& photo) {
    return WritePage(name, SlidePageText(meta, kW, kH, photo.path, photo.width, photo.height));
  }

  // The clock moves to `t` and the view paints the frame of that moment.
  void AdvanceTo(double t) {
    now_ = t;
    ASSERT_TRUE(PumpUntil([&] { return lastPaintedAt_ == t; }, 2000)) << "no frame painted for t=" << t;
  }

  Frame Page() const { return PageArea(view_->BackBufferSnapshot(), kW, kH); }

  // Photo quadrants where the layout puts them, black beside the photo.
  void ExpectSlide(const Frame& page, const Photo& photo) {
    const PhotoPlace place = PlacePhoto(kW, kH, photo.width, photo.height);
    for (int q = 0; q < 4; ++q) {
      const int x = place.left + place.width * (1 + 2 * (q % 2)) / 4;
      const int y = place.top + place.height * (1 + 2 * (q / 2)) / 4;
      EXPECT_TRUE(Near(page.At(x, y), photo.quadrant[q], 24))
          << "quadrant " << q << " at " << x << "," << y << " shows " << std::hex << page.At(x, y);
    }
    if (place.left > 4) {
      EXPECT_EQ(page.At(place.left / 2, kH / 2), 0u) << "left of the photo";
      EXPECT_EQ(page.At(kW - 1 - place.left / 2, kH / 2), 0u) << "right of the photo";
    }
    if (place.top > 4) {
      EXPECT_EQ(page.At(kW / 2, place.top / 2), 0u) << "above the photo";
      EXPECT_EQ(page.At(kW / 2, kH - 1 - place.top / 2), 0u) << "below the photo";
    }
  }

  void ExpectOnScreen(const Frame& page) {
    const Frame screen = CaptureScreen(0, 0, kW, kH);
    int differing = 0;
    for (size_t i = 0; i < screen.pixels.size(); ++i) differing += screen.pixels[i] != page.pixels[i];
    EXPECT_EQ(differing, 0) << "pixels on screen unlike the back buffer's page";
  }

  // The black start page with `exitMeta`, then the slide of `photo` (a cut from the start page).
  void ShowStill(const Photo& photo, const std::string& exitMeta) {
    view_->Navigate(WritePage("blank.htm", BlankPageText(ExitMeta(-1))));
    view_->Navigate(SlidePage("still.htm", exitMeta, photo));
    EXPECT_FALSE(view_->Animating());
    PumpFor(30);
  }

  TempFolder folder_{"dusk-page-view"};
  Photo portrait_{folder_.Path("portrait.jpg"), 300, 400, {kRed, kGreen, kBlue, kWhite}};
  Photo landscape_{folder_.Path("landscape.jpg"), 400, 200, {kCyan, kMagenta, kYellow, kGrey}};
  double now_ = 100.0;
  HostWindow host_{kW, kH};
  std::unique_ptr<PageView> view_;
  int framesPainted_ = 0;
  double lastPaintedAt_ = -1;
};

TEST_F(PageViewTest, PlacedLikeTheSlideshowItsPageFillsTheWindow) {
  PlaceLikeTheSlideshow(*view_, kW, kH);
  EXPECT_EQ(view_->Left(), -2);
  EXPECT_EQ(view_->Top(), -2);
  EXPECT_EQ(view_->Width(), kW + GetSystemMetrics(SM_CXHSCROLL) + 4);
  EXPECT_EQ(view_->Height(), kH + GetSystemMetrics(SM_CYVSCROLL) + 4);
  EXPECT_EQ(view_->ClientWidth(), view_->Width());
  EXPECT_EQ(view_->ViewportWidth(), view_->Width() - 4 - GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(view_->ViewportHeight(), view_->Height() - 4 - GetSystemMetrics(SM_CYHSCROLL));
  EXPECT_GE(view_->ViewportWidth(), kW);
  EXPECT_GE(view_->ViewportHeight(), kH);
}

TEST_F(PageViewTest, PreviewSizedWindowGetsAtLeast700PixelsOfControl) {
  HostWindow preview(152, 112);
  PageView small(preview.Handle(), 152, 0, 100, 100);
  PlaceLikeTheSlideshow(small, 152, 112);
  EXPECT_EQ(small.ClientWidth(), 700);
  EXPECT_EQ(small.Height(), 112 + GetSystemMetrics(SM_CYVSCROLL) + 4);
  EXPECT_EQ(small.BackBufferSnapshot().width, 700);
}

TEST_F(PageViewTest, VisibilityFollowsSetVisible) {
  EXPECT_TRUE(view_->Visible());
  view_->SetVisible(false);
  EXPECT_FALSE(view_->Visible());
  EXPECT_FALSE(IsWindowVisible(view_->Handle()));
  view_->SetVisible(true);
  EXPECT_TRUE(view_->Visible());
  EXPECT_TRUE(IsWindowVisible(view_->Handle()));
}

TEST_F(PageViewTest, StillSlideShowsThePhotoWhereTheLayoutPutsIt) {
  PlaceLikeTheSlideshow(*view_, kW, kH);
  for (const Photo* photo : {&portrait_, &landscape_}) {
    ShowStill(*photo, ExitMeta(-1));
    const Frame page = Page();
    ExpectSlide(page, *photo);
    ExpectOnScreen(page);
  }
}

TEST_F(PageViewTest, PageLoadedBeforePlacementIsLaidOutAgainAtTheNewSize) {
  // The slideshow navigates to its start page before it places the browser.
  view_->Navigate(WritePage("blank.htm", BlankPageText(ExitMeta(-1))));
  view_->Navigate(SlidePage("early.htm", ExitMeta(-1), portrait_));
  EXPECT_EQ(view_->BackBufferSnapshot().width, 100);
  PlaceLikeTheSlideshow(*view_, kW, kH);
  PumpFor(30);
  ExpectSlide(Page(), portrait_);
}

// "Pixel (x, y) of the W x H page shows the new page at p = 0.5."
struct MidCase {
  int transition;  // revealTrans number; -2 for the fade
  std::function<bool(int x, int y)> showsNew;
};

TEST_F(PageViewTest, MidTransitionFrameIsTheOldAndNewPageWhereThePatternSays) {
  PlaceLikeTheSlideshow(*view_, kW, kH);
  const MidCase cases[] = {
      {6, [](int x, int) { return x + 0.5 < kW / 2.0; }},   // wipe right
      {4, [](int, int y) { return y + 0.5 >= kH / 2.0; }},  // wipe up
      {1,
       [](int x, int y) {  // box out
         return std::abs(x + 0.5 - kW / 2.0) < kW / 4.0 && std::abs(y + 0.5 - kH / 2.0) < kH / 4.0;
       }},
      {3,
       [](int x, int y) {  // circle out, R = 500
         const double dx = x + 0.5 - kW / 2.0, dy = y + 0.5 - kH / 2.0;
         return dx * dx + dy * dy < 250.0 * 250.0;
       }},
      {14, [](int x, int) { return std::abs(x + 0.5 - kW / 2.0) < kW / 4.0; }},  // split vertical out
      {12, nullptr},                                                             // random dissolve
      {-2, nullptr},                                                             // fade
  };
  for (const MidCase& c : cases) {
    SCOPED_TRACE("transition " + std::to_string(c.transition));
    const std::string exit = c.transition == -2 ? ExitMeta(kFade) : ExitMeta(c.transition);
    ShowStill(landscape_, exit);
    const Frame oldPage = Page();
    const double start = now_;
    view_->Navigate(SlidePage("next.htm", ExitMeta(-1), portrait_));
    EXPECT_TRUE(view_->Animating());
    AdvanceTo(start + 1.5);
    const Frame middle = Page();
    ExpectOnScreen(middle);
    AdvanceTo(start + 3.0);
    EXPECT_FALSE(view_->Animating());
    const Frame newPage = Page();
    ExpectSlide(newPage, portrait_);

    int wrong = 0, fromNew = 0, differing = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const uint32_t a = oldPage.At(x, y), b = newPage.At(x, y), m = middle.At(x, y);
        if (c.transition == -2) {
          wrong += !Near(m, (((a & 0xFEFEFE) >> 1) + ((b & 0xFEFEFE) >> 1)), 2);
        } else if (c.showsNew) {
          wrong += m != (c.showsNew(x, y) ? b : a);
        } else {
          wrong += m != a && m != b;
          if (a != b) {
            ++differing;
            fromNew += m == b && m != a;
          }
        }
      }
    }
    EXPECT_EQ(wrong, 0);
    if (!c.showsNew && c.transition != -2) {
      EXPECT_NEAR(double(fromNew) / differing, 0.5, 0.02);
    }
    now_ += 10;
  }
}

// Each frame reaches the window only where its pattern changed it since the frame before, and
// what the window shows then is the frame composed whole. The window is painted over with a
// colour neither page has before each step, so whatever the view did not repaint still shows it.
TEST_F(PageViewTest, FramesOnScreenAreTheWholeCompositionPaintedOnlyWhereTheyChanged) {
  constexpr uint32_t kMarker = 0x123456;
  PlaceLikeTheSlideshow(*view_, kW, kH);
  const int w = view_->ViewportWidth(), h = view_->ViewportHeight();
  const double steps[] = {0.3, 0.34, 0.7};
  for (int transition : {6, 1, 3, 10, 12, -2}) {  // wipe right, box out, circle out, checkerboard, dissolve, fade
    SCOPED_TRACE("transition " + std::to_string(transition));
    ShowStill(landscape_, ExitMeta(transition == -2 ? kFade : transition));
    const Frame oldPage = PageArea(view_->BackBufferSnapshot(), w, h);
    view_->Navigate(SlidePage("next.htm", ExitMeta(-1), portrait_));
    const page_engine::TransitionPlayer::Transition played = view_->LastTransition();
    struct Shown {
      double before, after;
      Frame screen;
    };
    std::vector<Shown> shown;
    double before = 0;
    for (double step : steps) {
      const double t = played.start + step * played.duration;
      const double p = (t - played.start) / played.duration;  // as the player reckons it, to the last bit
      {
        const ui::WindowDC dc(view_->Handle());
        const ui::UniqueBrush marker(CreateSolidBrush(RGB(kMarker >> 16, (kMarker >> 8) & 0xFF, kMarker & 0xFF)));
        const RECT all{0, 0, view_->Width(), view_->Height()};
        FillRect(dc.get(), &all, marker.get());
      }
      GdiFlush();
      PumpFor(30);
      ASSERT_EQ(CaptureScreen(kW / 2, kH / 2, 1, 1).pixels[0], kMarker) << "the marker did not reach the screen";
      AdvanceTo(t);
      PumpFor(30);
      shown.push_back({before, p, CaptureScreen(0, 0, kW, kH)});
      before = p;
    }
    AdvanceTo(played.start + played.duration);
    const Frame newPage = PageArea(view_->BackBufferSnapshot(), w, h);

    for (const Shown& step : shown) {
      SCOPED_TRACE("p = " + std::to_string(step.after));
      Frame expected;
      std::vector<page_engine::PixelRect> changed;
      if (transition == -2) {
        page_engine::ComposeBlend(oldPage, newPage, step.after, expected);
        changed = page_engine::BlendChanges(w, h, step.before, step.after);
      } else {
        page_engine::ComposeReveal(played.pattern, oldPage, newPage, step.after, played.seed, expected);
        changed = page_engine::RevealChanges(played.pattern, w, h, step.before, step.after, played.seed);
      }
      auto inChanges = [&](int x, int y) {
        return std::any_of(changed.begin(), changed.end(), [&](const page_engine::PixelRect& r) {
          return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        });
      };
      int wrong = 0, repaintedOutside = 0, untouched = 0;
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          const uint32_t pixel = step.screen.At(x, y);
          if (inChanges(x, y)) {
            wrong += pixel != expected.At(x, y);
          } else {
            repaintedOutside += pixel != kMarker;
            ++untouched;
          }
        }
      }
      EXPECT_EQ(wrong, 0) << "pixels repainted unlike the whole-frame composition";
      EXPECT_EQ(repaintedOutside, 0) << "of " << untouched << " pixels the pattern did not change";
    }
    now_ += 10;
  }
}

// Views on several monitors have their frames due one after the other, and the thread goes from
// one to the next without idling: each frame must reach the screen when it is painted all the
// same, not when the thread next idles (by then another frame may have overwritten it unseen).
TEST_F(PageViewTest, AFramePaintedReachesTheScreenWhileTheThreadStaysBusy) {
  PlaceLikeTheSlideshow(*view_, kW, kH);
  ShowStill(landscape_, ExitMeta(kFade));
  view_->Navigate(SlidePage("next.htm", ExitMeta(-1), portrait_));
  const page_engine::TransitionPlayer::Transition played = view_->LastTransition();
  AdvanceTo(played.start + 0.2 * played.duration);
  PumpFor(30);
  const Frame earlier = CaptureScreen(0, 0, kW, kH);

  const double t = played.start + 0.7 * played.duration;
  now_ = t;
  // The next frame is due within a refresh period, well inside the 50 ms after which Wine hands
  // the pixels on at a paint anyway (a frame that late could not show the fault, but passes).
  const auto paintedNow = [&] { return lastPaintedAt_ == t; };
  const bool painted = PumpBusyUntil(host_.Handle(), paintedNow, 2000);
  ASSERT_TRUE(painted) << "no frame painted";
  const Frame screen = CaptureScreen(0, 0, kW, kH);
  PumpFor(30);
  const Frame frame = Page();
  ASSERT_NE(frame.pixels, earlier.pixels) << "the two frames should differ";
  int differing = 0;
  for (size_t i = 0; i < screen.pixels.size(); ++i) differing += screen.pixels[i] != frame.pixels[i];
  EXPECT_EQ(differing, 0) << "pixels on screen unlike the frame painted";
}

// A fade too large to stay in the cache goes to the window band by band from a buffer of the
// player's, past the back buffer: what reaches the screen is the frame composed whole, the back
// buffer holds it once asked, and a repaint from the back buffer shows it too. The window is
// larger than the screen, whose part of it is read back.
TEST(PageViewLargeFrames, AFadePassedOnBandByBandShowsTheWholeComposition) {
  constexpr int kLargeW = 1920, kLargeH = 1200;  // the fade's area above 2^21 pixels
  constexpr uint32_t kMarker = 0x123456;
  TempFolder folder("dusk-page-view-large");
  const std::string landscape = folder.Path("landscape.jpg"), portrait = folder.Path("portrait.jpg");
  WriteJpeg(landscape, 400, 200, Quadrants(400, 200, kCyan, kMagenta, kYellow, kGrey));
  WriteJpeg(portrait, 300, 400, Quadrants(300, 400, kRed, kGreen, kBlue, kWhite));
  auto page = [&](const std::string& name, const std::string& text) {
    const std::string path = folder.Path(name);
    test_support::WriteFile(path, text);
    return path;
  };
  double now = 100.0, paintedAt = -1;
  HostWindow host(kLargeW, kLargeH);
  PageView view(host.Handle(), kLargeW, 0, 100, 100, [&] { return now; });
  view.SetFrameListener([&](double t) { paintedAt = t; });
  PlaceLikeTheSlideshow(view, kLargeW, kLargeH);
  const int w = view.ViewportWidth(), h = view.ViewportHeight();
  view.Navigate(page("blank.htm", BlankPageText(ExitMeta(-1))));
  view.Navigate(page("first.htm", SlidePageText(ExitMeta(kFade), kLargeW, kLargeH, landscape, 400, 200)));
  PumpFor(30);
  const Frame oldPage = PageArea(view.BackBufferSnapshot(), w, h);
  view.Navigate(page("second.htm", SlidePageText(ExitMeta(-1), kLargeW, kLargeH, portrait, 300, 400)));
  const page_engine::TransitionPlayer::Transition played = view.LastTransition();
  ASSERT_EQ(played.kind, page_engine::ExitKind::Blend);

  now = played.start + 0.3 * played.duration;
  const double p = (now - played.start) / played.duration;  // as the player reckons it
  ASSERT_TRUE(PumpUntil([&] { return paintedAt == now; }, 2000)) << "no frame painted";
  PumpFor(30);
  const int screenW = std::min(GetSystemMetrics(SM_CXSCREEN), w), screenH = std::min(GetSystemMetrics(SM_CYSCREEN), h);
  const Frame passedOn = CaptureScreen(0, 0, screenW, screenH);
  const Frame buffered = PageArea(view.BackBufferSnapshot(), w, h);
  {
    const ui::WindowDC dc(view.Handle());
    const ui::UniqueBrush marker(CreateSolidBrush(RGB(kMarker >> 16, (kMarker >> 8) & 0xFF, kMarker & 0xFF)));
    const RECT all{0, 0, view.Width(), view.Height()};
    FillRect(dc.get(), &all, marker.get());
  }
  InvalidateRect(view.Handle(), nullptr, FALSE);
  PumpFor(60);
  const Frame repainted = CaptureScreen(0, 0, screenW, screenH);

  now = played.start + played.duration;
  ASSERT_TRUE(PumpUntil([&] { return paintedAt == now; }, 2000)) << "no last frame painted";
  const Frame newPage = PageArea(view.BackBufferSnapshot(), w, h);
  Frame expected;
  page_engine::ComposeBlend(oldPage, newPage, p, expected);
  ASSERT_NE(expected.pixels, oldPage.pixels);
  EXPECT_EQ(buffered.pixels, expected.pixels) << "the back buffer, caught up";
  for (const auto& [name, screen] : {std::pair{"passed on", &passedOn}, std::pair{"repainted", &repainted}}) {
    int wrong = 0;
    for (int y = 0; y < screenH; ++y) {
      for (int x = 0; x < screenW; ++x) wrong += screen->At(x, y) != expected.At(x, y);
    }
    EXPECT_EQ(wrong, 0) << name << ": pixels on screen unlike the whole composition";
  }
}

TEST_F(PageViewTest, NewPageDuringATransitionStartsFromTheCompletedOne) {
  PlaceLikeTheSlideshow(*view_, kW, kH);
  ShowStill(portrait_, ExitMeta(-1));
  const Frame portraitPage = Page();
  ShowStill(landscape_, ExitMeta(6));
  const double start = now_;
  view_->Navigate(SlidePage("portrait.htm", ExitMeta(7), portrait_));  // wipe right to the portrait
  AdvanceTo(start + 1.0);
  view_->Navigate(WritePage("blank2.htm", BlankPageText(ExitMeta(-1))));  // wipe left away from it
  EXPECT_TRUE(view_->Animating());
  PumpFor(30);
  EXPECT_EQ(Page().pixels, portraitPage.pixels) << "the second transition must start from the whole portrait page";
  AdvanceTo(start + 2.5);  // halfway through the wipe left: the right half black already
  const Frame middle = Page();
  EXPECT_EQ(middle.At(kW / 2 - 100, kH / 4), portraitPage.At(kW / 2 - 100, kH / 4));
  EXPECT_EQ(middle.At(kW / 2 + 100, kH / 4), 0u);
}

TEST_F(PageViewTest, FramesAreDrawnOnlyWhileSomethingMoves) {
  PlaceLikeTheSlideshow(*view_, kW, kH);
  ShowStill(landscape_, ExitMeta(5));
  const int beforeTransition = framesPainted_;
  PumpFor(200);
  EXPECT_EQ(framesPainted_, beforeTransition) << "a still page was painted again";
  view_->Navigate(SlidePage("next.htm", ExitMeta(-1), portrait_));
  PumpFor(200);
  EXPECT_GE(framesPainted_ - beforeTransition, 10) << "the frame timer did not run during the transition";
  AdvanceTo(now_ + 3.0);
  EXPECT_FALSE(view_->Animating());
  const int afterTransition = framesPainted_;
  PumpFor(200);
  EXPECT_EQ(framesPainted_, afterTransition) << "frames kept coming after the transition ended";
}

// The show announces its next page seconds ahead; drawn while nothing moves, it is shown at the
// navigation only when the files then hold what was announced, so the pixels are always those of
// the files, whichever way they came.
TEST_F(PageViewTest, APageAnnouncedAheadIsDrawnWhileNothingMovesAndShownOnlyWhenTheFilesHoldIt) {
  PlaceLikeTheSlideshow(*view_, kW, kH);
  const int w = view_->ViewportWidth(), h = view_->ViewportHeight();
  const std::string announced = SlidePageText(ExitMeta(-1), w, h, portrait_.path, portrait_.width, portrait_.height);
  const std::vector<uint8_t> portraitBytes = test_support::ReadFile(portrait_.path);
  ShowStill(portrait_, ExitMeta(-1));
  const Frame portraitPage = Page();
  Photo repainted = portrait_;
  repainted.quadrant[0] = kYellow;

  const struct {
    const char* what;
    bool duringTransition;  // announced while the page before is still arriving
    bool rewritePhoto;      // the photo file holds another picture at navigation
    bool drawnAhead;
  } cases[] = {
      {"announced while still", false, false, true},
      {"announced during a transition, drawn once it ended", true, false, true},
      {"the photo file changed since", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::WriteFile(portrait_.path, portraitBytes);
    ShowStill(landscape_, ExitMeta(6));
    if (c.duringTransition) {
      view_->Navigate(WritePage("blank2.htm", BlankPageText(ExitMeta(-1))));  // the landscape wipes away
      ASSERT_TRUE(view_->Animating());
    }
    view_->PrepareNavigation(announced, portraitBytes);
    PumpFor(500);  // drawn a quarter second after the view last moved
    if (c.duringTransition) {
      AdvanceTo(now_ + 3.0);  // the wipe ends
      ASSERT_FALSE(view_->Animating());
      PumpFor(500);
    }
    if (c.rewritePhoto) {
      WriteJpeg(portrait_.path, portrait_.width, portrait_.height,
                Quadrants(portrait_.width, portrait_.height, kYellow, kGreen, kBlue, kWhite));
    }
    view_->Navigate(WritePage("announced.htm", announced));
    EXPECT_EQ(view_->PageWasDrawnAhead(), c.drawnAhead);
    if (view_->Animating()) {
      AdvanceTo(now_ + 3.0);
    } else {
      PumpFor(30);  // a cut from the black page
    }
    if (c.rewritePhoto) {
      ExpectSlide(Page(), repainted);
    } else {
      EXPECT_EQ(Page().pixels, portraitPage.pixels) << "the page drawn ahead is the page drawn at navigation";
    }
    now_ += 10;
  }
  test_support::WriteFile(portrait_.path, portraitBytes);
}

TEST_F(PageViewTest, MissingPageFileShowsAPlainPageAsABrowserWould) {
  PlaceLikeTheSlideshow(*view_, kW, kH);
  ShowStill(portrait_, ExitMeta(6));
  EXPECT_NO_THROW(view_->Navigate(folder_.Path("no such page.htm")));
  EXPECT_TRUE(view_->Animating()) << "the exit transition of the page on screen still plays";
  AdvanceTo(now_ + 3.0);
  const Frame page = Page();
  for (uint32_t pixel : page.pixels) ASSERT_EQ(pixel, page.pixels[0]) << "a missing page shows nothing but its colour";
}

TEST_F(PageViewTest, PageFileChangedSinceNavigationIsNotReadAgainOnResize) {
  PlaceLikeTheSlideshow(*view_, kW, kH);
  const std::string page = SlidePage("shown.htm", ExitMeta(-1), portrait_);
  view_->Navigate(WritePage("blank.htm", BlankPageText(ExitMeta(-1))));
  view_->Navigate(page);
  const Frame before = Page();
  ASSERT_TRUE(DeleteFileA(page.c_str()));  // as the show does at its end
  view_->SetBounds(-2, -2, view_->Width() - 100, view_->Height() - 100);
  PumpFor(30);
  const Frame after = view_->BackBufferSnapshot();
  ASSERT_EQ(after.width, view_->Width());
  // The page as read at navigation, cut to the smaller view.
  const int w = view_->ViewportWidth(), h = view_->ViewportHeight();
  int differing = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) differing += (after.At(x + 2, y + 2) & 0xFFFFFF) != before.At(x, y);
  EXPECT_EQ(differing, 0);
}

// The window got another size and the show wrote the slide on screen again for it: Refresh shows
// it laid out for the new viewport at once, without a transition and without a navigation's.
TEST_F(PageViewTest, RefreshShowsTheRewrittenPageAtOnceWithoutATransition) {
  PlaceLikeTheSlideshow(*view_, kW, kH);
  ShowStill(landscape_, ExitMeta(6));
  const page_engine::TransitionPlayer::Transition shown = view_->LastTransition();
  constexpr int kW2 = 720, kH2 = 640;  // a landscape photo fitted by width now
  PlaceLikeTheSlideshow(*view_, kW2, kH2);
  PumpFor(30);
  const std::string path = folder_.Path("still.htm");
  test_support::WriteFile(path, SlidePageText(ExitMeta(6), kW2, kH2, landscape_.path, landscape_.width, landscape_.height));
  view_->Refresh();
  EXPECT_FALSE(view_->Animating()) << "a refresh started a transition";
  EXPECT_EQ(view_->LastTransition().start, shown.start);
  PumpFor(30);
  const Frame page = PageArea(view_->BackBufferSnapshot(), kW2, kH2);
  const PhotoPlace place = PlacePhoto(kW2, kH2, landscape_.width, landscape_.height);
  ASSERT_GT(place.top, 4);
  for (int q = 0; q < 4; ++q) {
    const int x = place.left + place.width * (1 + 2 * (q % 2)) / 4;
    const int y = place.top + place.height * (1 + 2 * (q / 2)) / 4;
    EXPECT_TRUE(Near(page.At(x, y), landscape_.quadrant[q], 24)) << "quadrant " << q << " at " << x << "," << y;
  }
  // Its edges where the new size puts them (laid out as before, the photo would begin 40 rows higher).
  const int x = place.left + place.width / 4;
  EXPECT_EQ(page.At(x, place.top - 3), 0u) << "above the photo";
  EXPECT_TRUE(Near(page.At(x, place.top + 3), landscape_.quadrant[0], 24)) << "the photo's top";
  EXPECT_TRUE(Near(page.At(x, place.top + place.height - 4), landscape_.quadrant[2], 24)) << "the photo's bottom";
  EXPECT_EQ(page.At(x, place.top + place.height + 2), 0u) << "below the photo";
  // The page read is the one on screen from now on: its exit transition plays when it is left.
  view_->Navigate(SlidePage("next.htm", ExitMeta(-1), portrait_));
  EXPECT_TRUE(view_->Animating());
}

TEST_F(PageViewTest, KeysSentToTheViewReachItsWindow) {
  SendMessageW(view_->Handle(), WM_KEYDOWN, 'A', 0);
  EXPECT_EQ(host_.KeyDownsReceived(), 1);
}

TEST_F(PageViewTest, ErrorInAHandlerIsReportedAndTheViewGoesOn) {
  std::vector<std::string> errors;
  ui::Application& application = ui::Application::Instance();
  application.SetErrorReporter([&](const std::string& text) { errors.push_back(text); });
  PlaceLikeTheSlideshow(*view_, kW, kH);
  view_->SetFrameListener([](double) { throw std::runtime_error("frame listener failed"); });
  view_->Navigate(WritePage("blank.htm", BlankPageText(ExitMeta(-1))));
  const bool reported = PumpUntil([&] { return !errors.empty(); }, 2000);
  application.SetErrorReporter(nullptr);
  ASSERT_TRUE(reported);
  EXPECT_EQ(errors, std::vector<std::string>{"frame listener failed"});
  view_->SetFrameListener([this](double t) { lastPaintedAt_ = t; });
  view_->Navigate(SlidePage("after.htm", ExitMeta(-1), portrait_));
  AdvanceTo(now_);
  ExpectSlide(Page(), portrait_);
}

TEST_F(PageViewTest, DestroyedWithItsParentItRefusesToNavigate) {
  HostWindow* other = new HostWindow(200, 200);
  PageView orphan(other->Handle(), 0, 0, 100, 100);
  delete other;  // destroys the child window with it
  EXPECT_EQ(orphan.Handle(), nullptr);
  EXPECT_THROW(orphan.Navigate(folder_.Path("x.htm")), std::runtime_error);
  EXPECT_FALSE(orphan.Visible());
}

TEST(PageView, CreatingUnderAWindowThatIsNoneFails) {
  EXPECT_THROW(PageView(reinterpret_cast<HWND>(static_cast<INT_PTR>(0x7FFF0000)), 0, 0, 10, 10), std::runtime_error);
}

// The view keeps its frame timer for its life and disarms it between transitions: a disarmed
// timer wakes nobody, not even with a tick posted before it was disarmed.
TEST(FrameTimer, DisarmedItWakesNobodyAndArmedAgainItWakesOnce) {
  HostWindow host(100, 100);
  constexpr UINT kDue = WM_APP + 0x123;
  page_engine::FrameTimer timer(host.Handle(), kDue);
  auto currentTicksWithin = [&](int milliseconds) {
    int ticks = 0;
    const ULONGLONG deadline = GetTickCount64() + ULONGLONG(milliseconds);
    while (GetTickCount64() < deadline) {
      MSG message;
      while (PeekMessageW(&message, host.Handle(), kDue, kDue, PM_REMOVE)) ticks += timer.Current(message.wParam);
      Sleep(1);
    }
    return ticks;
  };
  timer.Arm(0.005);
  EXPECT_EQ(currentTicksWithin(150), 1);
  timer.Arm(0.03);
  timer.Disarm();
  EXPECT_EQ(currentTicksWithin(150), 0) << "disarmed before it fell due";
  timer.Arm(0.001);
  Sleep(50);  // fallen due: its tick waits in the queue
  timer.Disarm();
  EXPECT_EQ(currentTicksWithin(100), 0) << "disarmed with its tick posted";
  timer.Arm(0.005);
  EXPECT_EQ(currentTicksWithin(150), 1);
}

}  // namespace
}  // namespace page_engine_test
