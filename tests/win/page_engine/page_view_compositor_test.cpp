// The page view's frames and the compositor's timing under Wine: on the blanks of a compositor
// that gives its timing, on the display's grid as ever where it gives none. Wine's own compositor
// gives none.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host_window.h"
#include "page_engine/playback/compositor_clock.h"
#include "page_engine/win/dwm_compositor_clock.h"
#include "page_engine/win/page_view.h"
#include "page_engine/win/performance_clock.h"
#include "test_pages.h"

namespace page_engine_test {
namespace {

using page_engine::CompositorTiming;
using page_engine::PageView;

constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;

// A compositor with blanks at `phase` + k * `period` on the performance clock, telling the last
// one before it is asked; or, `fails`, none at all. Counts how often it is asked.
class FakeCompositor : public page_engine::CompositorClock {
 public:
  FakeCompositor(double period, double phase, bool fails, int& asked)
      : period_(period), phase_(phase), fails_(fails), asked_(asked) {}
  std::optional<CompositorTiming> Timing() override {
    ++asked_;
    if (fails_) return std::nullopt;
    const double now = page_engine::PerformanceSeconds();
    return CompositorTiming{period_, phase_ + std::floor((now - phase_) / period_) * period_};
  }

 private:
  double period_, phase_;
  bool fails_;
  int& asked_;
};

class PageViewCompositorTest : public ::testing::Test {
 protected:
  static constexpr int kW = 640, kH = 480;
  static constexpr double kPeriod = 0.020;  // 50 Hz: a beat no display of Wine's has here

  PageViewCompositorTest() {
    // On the performance clock, as in the show: the frames' moments are the pacer's.
    view_ = std::make_unique<PageView>(host_.Handle(), 0, 0, 100, 100);
    PlaceLikeTheSlideshow(*view_, kW, kH);
    view_->SetFrameListener([this](double t) { moments_.push_back(t); });
    WriteJpeg(red_, 200, 150, Quadrants(200, 150, kRed, kRed, kRed, kRed));
    WriteJpeg(blue_, 200, 150, Quadrants(200, 150, kBlue, kBlue, kBlue, kBlue));
  }

  std::string Page(const std::string& name, const std::string& meta, const std::string& photo) {
    const std::string path = folder_.Path(name);
    test_support::WriteFile(path, SlidePageText(meta, kW, kH, photo, 200, 150));
    return path;
  }

  // A wipe of one second from a still page; the moments of the frames shown during it.
  std::vector<double> PlayWipe() {
    view_->Navigate(Page("first.htm", ExitMeta(-1), red_));
    view_->Navigate(Page("still.htm", "<meta http-equiv=\"Page-Exit\" content=\"revealTrans(Duration=1,transition=6)\">", blue_));
    PumpFor(30);
    view_->Navigate(Page("next.htm", ExitMeta(-1), red_));
    const size_t first = moments_.size();
    EXPECT_TRUE(view_->Animating());
    EXPECT_TRUE(PumpUntil([&] { return !view_->Animating(); }, 5000)) << "the wipe never ended";
    PumpFor(30);
    // The first frame is shown with the navigation, outside the beat.
    return std::vector<double>(moments_.begin() + std::min(moments_.size(), first + 1), moments_.end());
  }

  TempFolder folder_{"dusk-page-view-compositor"};
  std::string red_ = folder_.Path("red.jpg"), blue_ = folder_.Path("blue.jpg");
  HostWindow host_{kW, kH};
  std::unique_ptr<PageView> view_;
  std::vector<double> moments_;
};

// Each frame is composed for a blank of the compositor's, a later blank each time.
TEST_F(PageViewCompositorTest, FramesFollowTheBlanksOfACompositorThatGivesItsTiming) {
  int asked = 0;
  const double phase = page_engine::PerformanceSeconds() + 0.0071;
  view_->SetCompositorClock(std::make_unique<FakeCompositor>(kPeriod, phase, false, asked));
  const std::vector<double> moments = PlayWipe();
  EXPECT_TRUE(view_->FramesOnCompositorBlanks());
  ASSERT_GE(moments.size(), 10u) << "too few frames to tell";
  EXPECT_GE(asked, int(moments.size()));
  for (size_t i = 0; i < moments.size(); ++i) {
    const double blanks = (moments[i] - phase) / kPeriod;
    EXPECT_NEAR(blanks, std::round(blanks), 1e-4) << "frame " << i << " is off the blanks";
    if (i > 0) {
      EXPECT_GE(moments[i] - moments[i - 1], kPeriod * 0.999) << "two frames for one blank at frame " << i;
    }
  }
}

// A compositor that gives no timing, and Wine's own, leave the frames where they were without a
// compositor: on the display's grid (FrameSchedule keeps that exactly), never on blanks.
TEST_F(PageViewCompositorTest, WithoutTheCompositorsTimingFramesComeAsWithoutACompositor) {
  {
    SCOPED_TRACE("a compositor whose call fails");
    int asked = 0;
    view_->SetCompositorClock(std::make_unique<FakeCompositor>(kPeriod, 0, true, asked));
    const std::vector<double> moments = PlayWipe();
    EXPECT_FALSE(view_->FramesOnCompositorBlanks());
    EXPECT_GE(moments.size(), 10u) << "the frames stopped coming";
    EXPECT_GT(asked, 0) << "the compositor was never asked";
  }
  {
    SCOPED_TRACE("Wine's compositor");
    EXPECT_EQ(page_engine::DwmCompositorClock().Timing(), std::nullopt);
    view_->SetCompositorClock(std::make_unique<page_engine::DwmCompositorClock>());
    moments_.clear();
    EXPECT_GE(PlayWipe().size(), 10u);
    EXPECT_FALSE(view_->FramesOnCompositorBlanks());
  }
}

}  // namespace
}  // namespace page_engine_test
