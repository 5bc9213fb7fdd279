// The page view while nobody can see it (paused) and under a frame cap (a remote session, the
// battery saver): what it draws, when, and how many frames a second, under Wine with real pages.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

#include "host_window.h"
#include "page_engine/win/page_view.h"
#include "test_pages.h"

namespace page_engine_test {
namespace {

using page_engine::Frame;
using page_engine::PageView;

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;
constexpr int kWipeRight = 6;

class PageViewPresenceTest : public ::testing::Test {
 protected:
  static constexpr int kW = 640, kH = 480;

  PageViewPresenceTest() {
    view_ = std::make_unique<PageView>(host_.Handle(), kW, 0, 100, 100, [this] { return now_; });
    view_->SetFrameListener([this](double) { ++frames_; });
    WriteJpeg(photo_, 320, 240, Quadrants(320, 240, kRed, kGreen, kBlue, kWhite));
    PlaceLikeTheSlideshow(*view_, kW, kH);
  }

  std::string Page(const std::string& name, const std::string& text) {
    const std::string path = folder_.Path(name);
    test_support::WriteFile(path, text);
    return path;
  }
  std::string Slide(const std::string& name, int exitEffect) {
    return Page(name, SlidePageText(ExitMeta(exitEffect), kW, kH, photo_, 320, 240));
  }
  std::string Blank(const std::string& name, int exitEffect) { return Page(name, BlankPageText(ExitMeta(exitEffect))); }

  Frame Snapshot() { return view_->BackBufferSnapshot(); }

  TempFolder folder_{"dusk-page-view-presence"};
  std::string photo_ = folder_.Path("photo.jpg");
  double now_ = 100.0;
  HostWindow host_{kW, kH};
  std::unique_ptr<PageView> view_;
  int frames_ = 0;
};

TEST_F(PageViewPresenceTest, PausedItDrawsNothingAndGoesOnFromTheNextNavigation) {
  view_->Navigate(Blank("start.htm", -1));
  view_->Navigate(Slide("photo.htm", kWipeRight));  // a cut: the photo at rest
  PumpFor(30);
  const Frame photoPage = Snapshot();
  view_->Navigate(Blank("black.htm", -1));  // the photo wipes away to black
  now_ += 1.0;
  PumpFor(50);
  ASSERT_TRUE(view_->Animating());

  view_->SetPaused(true);
  EXPECT_FALSE(view_->Animating()) << "the frame timer must rest";
  const int framesWhenPaused = frames_;
  // A navigation nobody sees: its page (the photo again, leaving by the wipe, where the black page
  // would cut) is neither drawn nor does a transition start; the clock runs past where
  // transitions would have ended.
  view_->Navigate(Slide("unseen.htm", kWipeRight));
  EXPECT_FALSE(view_->Animating());
  now_ += 5.0;
  PumpFor(200);
  EXPECT_EQ(frames_, framesWhenPaused) << "frames shown while paused";

  view_->SetPaused(false);
  PumpFor(50);
  EXPECT_FALSE(view_->Animating()) << "nothing is caught up when the pause ends";
  const Frame resumed = Snapshot();
  EXPECT_NE(resumed.pixels, photoPage.pixels) << "the wipe under way ends at its page, not where it was";
  EXPECT_EQ(resumed.At(kW / 2, kH / 2) & 0xFFFFFF, 0u) << "the black page the wipe brought";

  // The next navigation plays the exit transition of the page navigated to while paused (the wipe
  // to the right), from the frame on screen.
  const double start = now_;
  view_->Navigate(Slide("next.htm", -1));
  EXPECT_TRUE(view_->Animating());
  now_ = start + 1.5;
  ASSERT_TRUE(PumpUntil([&] { return frames_ > framesWhenPaused + 3; }, 2000));
  PumpFor(50);
  const Frame half = Snapshot();
  const int photoRow = 2 + kH / 2 - 60;  // inside the photo, in the control's coordinates
  EXPECT_NE(half.At(2 + kW / 2 - 170, photoRow) & 0xFFFFFF, 0u) << "left of the edge: the photo";
  EXPECT_EQ(half.At(2 + kW / 2 + 130, photoRow) & 0xFFFFFF, 0u) << "right of the edge: still black";
}

TEST_F(PageViewPresenceTest, APageGivenWhilePausedIsShownAtOnceWhenThePauseEnds) {
  view_->Navigate(Blank("start.htm", -1));
  PumpFor(30);
  const Frame black = Snapshot();
  view_->SetPaused(true);
  Frame white(view_->ViewportWidth(), view_->ViewportHeight(), 0xFFFFFFu);
  view_->ShowFrame(std::move(white), {page_engine::ExitKind::Blend, -1, now_, 3.0, 0});
  EXPECT_FALSE(view_->Animating()) << "no transition nobody sees";
  PumpFor(50);
  EXPECT_EQ(Snapshot().pixels, black.pixels) << "nothing drawn while paused";
  view_->SetPaused(false);
  PumpFor(50);
  EXPECT_FALSE(view_->Animating());
  EXPECT_EQ(Snapshot().At(2 + kW / 2, 2 + kH / 2) & 0xFFFFFF, 0xFFFFFFu);
}

// Frames counted over a second of a transition that does not end (the view's clock stands still):
// the cap is a limit on frames, so at most that many come, on the refresh grid.
TEST_F(PageViewPresenceTest, ACapLimitsTheTransitionFramesASecond) {
  for (const int cap : {15, 30}) {
    SCOPED_TRACE(cap);
    view_->SetFrameCap(cap);
    view_->Navigate(Blank("start.htm", -1));
    view_->Navigate(Slide("photo.htm", kWipeRight));
    view_->Navigate(Blank("black.htm", -1));
    ASSERT_TRUE(view_->Animating());
    PumpFor(100);  // the first frames settle on the grid
    const int before = frames_;
    PumpFor(1000);
    const int shown = frames_ - before;
    EXPECT_LE(shown, cap + 1) << "frames in one second";
    EXPECT_GE(shown, 3) << "the transition must still move";
  }
  // Lifted while a transition runs: at its next frame it runs at the display's rate again.
  view_->SetFrameCap(0);
  PumpFor(100);
  const int before = frames_;
  PumpFor(1000);
  EXPECT_GT(frames_ - before, 31) << "no cap: one frame each refresh";
}

}  // namespace
}  // namespace page_engine_test
