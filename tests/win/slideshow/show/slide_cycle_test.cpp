// The slide cycle on Wine with the real photograph resources, temporary files and message pump.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "page_engine/photo/photo_decoder.h"
#include "resource_ids.h"
#include "slideshow/show/page_text.h"
#include "slideshow/show/photo_fit.h"
#include "slideshow/show/slide_cycle.h"
#include "slideshow/show/transition_meta.h"
#include "slideshow/show/win/platform_slide_host.h"
#include "support/fake_browser.h"
#include "ui/application.h"
#include "ui/resource_stream.h"
#include "ui/timer.h"
#include "ui/ui_error.h"
#include "ui/win_handles.h"

namespace {

// Calls the slide cycle's timer handler directly and compares what a recording browser received
// with what the page builders and the photograph resources give. The fixture starts the show
// first, so its blank page is already the first visit, and a slide that succeeds adds one more.
// Failures are produced through the host, which can shift the resource number or hand out other
// bytes, and by holding the page file open. One test lets a real timer run ticks nested inside
// each other instead. The last test stands outside the fixture and does its own set-up and
// deleting.
bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

class TestHost : public slideshow::PlatformSlideHost {
 public:
  // The size is fixed because the expected pages below are built for the same 1280 by 1024.
  int WindowWidth() const override { return 1280; }
  int WindowHeight() const override { return 1024; }
  // A replacement wins over the offset. The span then views the host's own vector, so it is valid
  // only until replacement is changed or reset.
  std::span<const uint8_t> PhotoResource(int number) override {
    if (replacement) return *replacement;
    return slideshow::PlatformSlideHost::PhotoResource(number + resourceOffset);
  }
  int resourceOffset = 0;
  std::optional<std::vector<uint8_t>> replacement;
};

class SlideCycleOnWine : public testing::Test {
 protected:
  void SetUp() override {
    ui::Application::Instance().Initialize();
    browser.readsFiles = true;  // the show rewrites both files later
    // Set before StartShow, because the blank page it shows is expected to carry the transition
    // chosen for 7.
    cycle.FEffect = 7;
    cycle.FTicksLeft = slideshow::SlideCycle::kTicksBeforeFirstSlide;
    cycle.StartShow();
    // StartShow picks the path, so the browser can be told where the photograph is only
    // afterwards.
    browser.photoPath = cycle.FJpgFile;
  }
  void TearDown() override {
    DeleteFileA(cycle.FHtmlFile.c_str());
    DeleteFileA(cycle.FJpgFile.c_str());
  }
  // With no ticks left, the next timer call prepares a slide at once. Exceptions from the tick
  // pass through to the caller, which the failure test relies on.
  void NextSlide() {
    cycle.FTicksLeft = 0;
    cycle.Timer1Timer();
  }

  TestHost host;
  test_support::FakeBrowser browser;
  // Declared last: it is built with the host and the browser, so they must exist before it and
  // outlive it.
  slideshow::SlideCycle cycle{host, browser};
};

}  // namespace

TEST_F(SlideCycleOnWine, PageAndPhotoFilesAreExactlyWhatTheShowBuilt) {
  ASSERT_EQ(browser.visits.size(), 1u);
  const std::string blank = slideshow::BuildBlankPage(slideshow::ChooseTransitionMeta(7));
  EXPECT_EQ(browser.visits[0].page, std::vector<uint8_t>(blank.begin(), blank.end()));

  std::set<int> photosSeen;
  for (int slide = 0; slide < 18; ++slide) {
    NextSlide();
    // The blank page accounts for the extra visit: after slide 0 there are 2, after slide 17 there
    // are 19.
    ASSERT_EQ(browser.visits.size(), size_t(slide) + 2);
    const auto& visit = browser.visits.back();
    EXPECT_EQ(visit.pagePath, cycle.FHtmlFile);
    // After a tick FSlideIndex still points at the slide just shown. Its playlist entry is the
    // photograph's number as text, counted from PhotoResourceBase.
    const int resource = PhotoResourceBase + std::stoi(cycle.ListBox1[cycle.FSlideIndex]);
    photosSeen.insert(resource);
    const std::span<const uint8_t> original = ui::ResourceBytes(resource);
    EXPECT_EQ(visit.photo, std::vector<uint8_t>(original.begin(), original.end())) << "resource " << resource;

    const page_engine::PhotoSize size = *page_engine::ProbeJpegSize(original);
    const std::string expected =
        slideshow::BuildSlidePage(slideshow::ChooseTransitionMeta(7), 1280, 1024, cycle.FJpgFile,
                                  slideshow::ChooseSizeAttribute(1280, 1024, size.width, size.height));
    EXPECT_EQ(visit.page, std::vector<uint8_t>(expected.begin(), expected.end()));
    // Together with the next check this holds the page to a single line without any line break.
    EXPECT_EQ(std::find(visit.page.begin(), visit.page.end(), '\n'), visit.page.end());
    EXPECT_EQ(std::find(visit.page.begin(), visit.page.end(), '\r'), visit.page.end());
    if (size.width < size.height) {  // an upright photograph fills the height of any landscape window
      EXPECT_NE(std::string(visit.page.begin(), visit.page.end()).find("height=\"100%\""), std::string::npos);
    }
  }
  EXPECT_EQ(photosSeen.size(), 9u) << "two rounds of the playlist show every photograph";
  EXPECT_TRUE(browser.Visible());
}

TEST_F(SlideCycleOnWine, AFailingStepEndsOnlyItsTick) {
  struct Failure {
    const char* name;
    int resourceOffset;
    std::optional<std::vector<uint8_t>> replacement;
  };
  const std::span<const uint8_t> real = ui::ResourceBytes(PhotoResourceBase);
  // The first case leaves replacement empty so that the offset takes effect; the other two supply
  // bytes, and the resource is not read at all.
  const Failure failures[] = {
      {"missing resource", 1000, std::nullopt},
      {"truncated photograph", 0, std::vector<uint8_t>(real.begin(), real.begin() + 64)},
      {"not a JPEG", 0, std::vector<uint8_t>{'<', 'h', 't', 'm', 'l', '>'}},
  };
  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.name);
    host.resourceOffset = failure.resourceOffset;
    host.replacement = failure.replacement;
    const int32_t indexBefore = cycle.FSlideIndex;
    const size_t visitsBefore = browser.visits.size();
    EXPECT_THROW(NextSlide(), std::exception);
    // The index moves on even though the slide failed, and wraps after the ninth entry: 3 becomes
    // 4, 8 becomes 0. A bad photograph is therefore passed over, not tried again.
    EXPECT_EQ(cycle.FSlideIndex, indexBefore + 1 >= 9 ? 0 : indexBefore + 1);
    // The countdown has been restarted as well, so the next attempt waits a full turn instead of
    // failing again on the following tick.
    EXPECT_GE(cycle.FTicksLeft, 60);
    EXPECT_LE(cycle.FTicksLeft, 89);
    EXPECT_EQ(browser.visits.size(), visitsBefore);
  }
  // Both must be put back, or the next failure would come from the photograph and not from the
  // held page file.
  host.resourceOffset = 0;
  host.replacement.reset();

  // A page file that another program holds open cannot be written: that tick fails, the next works.
  {
    // The holder shares the file for reading only, so opening it for writing fails until the
    // handle closes at the end of this block.
    ui::UniqueFile holder(
        CreateFileA(cycle.FHtmlFile.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr));
    ASSERT_TRUE(holder);
    EXPECT_THROW(NextSlide(), ui::UiError);
  }
  const size_t visitsBefore = browser.visits.size();
  NextSlide();
  EXPECT_EQ(browser.visits.size(), visitsBefore + 1);
}

TEST_F(SlideCycleOnWine, RealTimerTicksNeverPrepareTwoSlidesForOneTurn) {
  // Ticks every millisecond: many arrive while a slide is being written and run nested in its pumps.
  int ticks = 0;
  // depth counts the ticks now on the call stack, and deepest keeps the highest count reached.
  int depth = 0, deepest = 0;
  std::vector<int> ticksAtSlide;
  // Starts at the present count so that the blank page is not taken for a slide.
  size_t visitsCounted = browser.visits.size();
  ui::Timer timer(1, [&] {
    ++ticks;
    deepest = std::max(deepest, ++depth);
    cycle.Timer1Timer();
    // Counted by the tick that prepared it: the ticks it ran nested in see it only afterwards.
    for (; visitsCounted < browser.visits.size(); ++visitsCounted) ticksAtSlide.push_back(ticks);
    --depth;
  });
  timer.SetEnabled(true);
  cycle.FTicksLeft = 0;
  // The unsigned difference stays right even if the tick count wraps. The limit of 20 seconds ends
  // a stuck show, and the size check below then fails.
  const DWORD start = GetTickCount();
  while (ticksAtSlide.size() < 3 && GetTickCount() - start < 20000) ui::Application::Instance().HandleMessage();
  timer.SetEnabled(false);
  ASSERT_EQ(ticksAtSlide.size(), 3u);
  for (size_t i = 1; i < ticksAtSlide.size(); ++i) {
    // A countdown of 60 to 89 plus the tick that finds it at zero gives gaps of 61 to 90. The tick
    // number is noted after Timer1Timer returns, when nested ticks have already raised it, so the
    // upper bound adds the deepest nesting.
    EXPECT_GE(ticksAtSlide[i] - ticksAtSlide[i - 1], 61) << "slides " << i << " and " << i + 1;
    EXPECT_LE(ticksAtSlide[i] - ticksAtSlide[i - 1], 90 + deepest);
  }
}

TEST(SlideCycleFiles, StartShowMakesTwoFreshTemporaryPathsAndOnlyThePageExists) {
  ui::Application::Instance().Initialize();
  TestHost host;
  test_support::FakeBrowser browser;
  slideshow::SlideCycle cycle(host, browser);
  cycle.StartShow();
  EXPECT_EQ(cycle.FJpgFile.substr(cycle.FJpgFile.size() - 4), ".jpg");
  EXPECT_EQ(cycle.FHtmlFile.substr(cycle.FHtmlFile.size() - 4), ".htm");
  EXPECT_TRUE(FileExists(cycle.FHtmlFile));
  EXPECT_FALSE(FileExists(cycle.FJpgFile)) << "the photo file appears with the first slide";
  DeleteFileA(cycle.FHtmlFile.c_str());
}
