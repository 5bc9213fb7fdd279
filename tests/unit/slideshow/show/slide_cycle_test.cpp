// The slide cycle ticked against recording holders: when slides come, what they write and hand
// to the browser, and how failures and nested ticks are handled.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <map>
#include <set>
#include <stdexcept>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "page_engine/frame.h"
#include "resource_ids.h"
#include "slideshow/monitors/further_monitors.h"
#include "slideshow/show/page_text.h"
#include "slideshow/show/pseudo_random.h"
#include "slideshow/show/slide_cycle.h"
#include "slideshow/show/transition_meta.h"
#include "support/fake_browser.h"
#include "support/jpeg_encoder.h"

using namespace slideshow;

namespace {

class FakeHost : public SlideHost {
 public:
  FakeHost() {
    for (int i = 0; i < kPhotoCount; ++i)
      photos[PhotoResourceBase + i] = test_support::EncodeJpeg(
          40 + i, 30, [](int x, int y) { return page_engine::Rgb(uint8_t(x * 6), uint8_t(y * 8), 96); });
  }
  void ProcessMessages() override {
    ++pumps;
    if (onPump) onPump();
  }
  int WindowWidth() const override { return width; }
  int WindowHeight() const override { return height; }
  saver_host::ScreenPoint CursorPosition() const override { return cursor; }
  std::string MakeTempFileName(const std::string& extension) override {
    return "C:\\temp\\ins" + std::to_string(++tempNames) + "." + extension;
  }
  std::span<const uint8_t> PhotoResource(int number) override {
    resourcesAsked.push_back(number);
    auto found = photos.find(number);
    if (found == photos.end()) throw std::runtime_error("Resource " + std::to_string(number) + " not found");
    return found->second;
  }
  void SlideAhead(std::optional<int> photo) override { ahead.push_back(photo); }
  void SaveFile(const std::string& path, std::span<const uint8_t> bytes) override {
    if (failWritesTo == path) throw std::runtime_error("Cannot create file");
    files[path].assign(bytes.begin(), bytes.end());
    ++writes;
  }
  std::string FileText(const std::string& path) const {
    const auto& bytes = files.at(path);
    return std::string(bytes.begin(), bytes.end());
  }

  std::map<int, std::vector<uint8_t>> photos;
  std::map<std::string, std::vector<uint8_t>> files;
  std::vector<int> resourcesAsked;
  std::vector<std::optional<int>> ahead;  // what SlideAhead was told
  std::function<void()> onPump;
  std::string failWritesTo;
  saver_host::ScreenPoint cursor{321, 654};
  int pumps = 0, tempNames = 0, writes = 0;
  int width = 1280, height = 1024;
};

int clockReads = 0;
uint32_t CountingClock() { return 0xC0FFEEu + uint32_t(++clockReads); }

class SlideCycleTest : public testing::Test {
 protected:
  void SetUp() override {
    clockReads = 0;
    SetClockSeedSource(CountingClock);
    cycle.FTicksLeft = SlideCycle::kTicksBeforeFirstSlide;
  }
  void TearDown() override { SetClockSeedSource(nullptr); }

  // Ticks until the browser has been told one more navigation; returns the ticks it took.
  int TicksToNextSlide(int limit = 200) {
    const size_t before = browser.navigations.size();
    for (int ticks = 1; ticks <= limit; ++ticks) {
      const int pumpsBefore = host.pumps;
      cycle.Timer1Timer();
      pumpsPerTick.insert(host.pumps - pumpsBefore);
      if (browser.navigations.size() > before) return ticks;
    }
    return -1;
  }

  FakeHost host;
  test_support::FakeBrowser browser;
  SlideCycle cycle{host, browser};
  std::set<int> pumpsPerTick;  // what each tick of TicksToNextSlide pumped
};

}  // namespace

TEST_F(SlideCycleTest, StartShowWritesTheBlackPageAndNavigatesToIt) {
  cycle.FEffect = 7;
  cycle.StartShow();
  EXPECT_EQ(cycle.FSlideIndex, 9);
  EXPECT_EQ(cycle.ListBox1, FreshPlaylist(9));
  EXPECT_EQ(saver_host::MouseOrigin.x, 321);
  EXPECT_EQ(saver_host::MouseOrigin.y, 654);
  EXPECT_EQ(cycle.FJpgFile, "C:\\temp\\ins1.jpg");
  EXPECT_EQ(cycle.FHtmlFile, "C:\\temp\\ins2.htm");
  ASSERT_EQ(browser.navigations, std::vector<std::string>{cycle.FHtmlFile});
  EXPECT_EQ(host.FileText(cycle.FHtmlFile), BuildBlankPage(ChooseTransitionMeta(7)));
  EXPECT_FALSE(browser.visible) << "the start page does not make the browser visible";
}

TEST_F(SlideCycleTest, FirstSlideComesOnTheTwentyFirstTickThenEvery61To90) {
  cycle.StartShow();
  EXPECT_EQ(TicksToNextSlide(), 21);
  EXPECT_TRUE(browser.visible);
  for (int slide = 0; slide < 30; ++slide) {
    const int ticks = TicksToNextSlide();
    EXPECT_GE(ticks, 61);
    EXPECT_LE(ticks, 90);
  }
  EXPECT_EQ(pumpsPerTick, std::set<int>{2}) << "every tick pumps twice, the counting ones and the slide's alike";
}

TEST_F(SlideCycleTest, ReshufflesJustBeforeTheFirstTenthAndNineteenthPhoto) {
  cycle.StartShow();
  const int readsAfterStart = clockReads;
  std::vector<int> shufflesBeforeSlide;
  for (int slide = 1; slide <= 20; ++slide) {
    const int before = clockReads;
    ASSERT_GT(TicksToNextSlide(), 0);
    if (clockReads > before) shufflesBeforeSlide.push_back(slide);
  }
  EXPECT_EQ(readsAfterStart, 1);
  EXPECT_EQ(shufflesBeforeSlide, (std::vector<int>{1, 10, 19}));
}

TEST_F(SlideCycleTest, SlideFilesHoldTheResourceBytesAndTheConcatenatedPage) {
  cycle.FEffect = 30;
  cycle.StartShow();
  ASSERT_GT(TicksToNextSlide(), 0);
  const int resource = PhotoResourceBase + std::stoi(cycle.ListBox1[cycle.FSlideIndex]);
  EXPECT_NE(std::find(host.resourcesAsked.begin(), host.resourcesAsked.end(), resource), host.resourcesAsked.end());
  EXPECT_EQ(host.files.at(cycle.FJpgFile), host.photos.at(resource));
  // The fixtures are about 40 x 30: scaled to 1024 high they are wider than 1280, so width.
  EXPECT_EQ(host.FileText(cycle.FHtmlFile),
            BuildSlidePage(ChooseTransitionMeta(30), 1280, 1024, cycle.FJpgFile, SizeAttribute::Width));
  EXPECT_EQ(cycle.Image1.Width(), 40 + resource - PhotoResourceBase);
  EXPECT_EQ(cycle.Image1.Height(), 30);
}

// Within a round the next photograph is known a slide ahead: the browser is told the page and
// photo the next slide writes (with a fixed transition, byte for byte), the host the photograph.
// A round's order is drawn as it begins, so its first slide is never announced.
TEST_F(SlideCycleTest, EachSlideOfARoundButTheFirstIsAnnouncedASlideAhead) {
  cycle.FEffect = 7;
  cycle.StartShow();
  EXPECT_TRUE(browser.announcements.empty());
  EXPECT_EQ(host.ahead, (std::vector<std::optional<int>>{std::nullopt}));
  for (int slide = 1; slide <= 20; ++slide) {
    SCOPED_TRACE("slide " + std::to_string(slide));
    const size_t announcedBefore = browser.announcements.size();
    const std::optional<int> aheadBefore = host.ahead.back();
    ASSERT_GT(TicksToNextSlide(), 0);
    const int photo = std::stoi(cycle.ListBox1[cycle.FSlideIndex]);
    if (cycle.FSlideIndex > 0) {
      ASSERT_EQ(aheadBefore, photo);
      const auto& announced = browser.announcements.at(announcedBefore - 1);
      EXPECT_EQ(announced.pageText, host.FileText(cycle.FHtmlFile));
      EXPECT_EQ(announced.photo, host.files.at(cycle.FJpgFile));
    } else {
      EXPECT_EQ(aheadBefore, std::nullopt);
    }
    const bool roundEnds = cycle.FSlideIndex + 1 == int(cycle.ListBox1.size());
    EXPECT_EQ(browser.announcements.size(), announcedBefore + (roundEnds ? 0 : 1));
    EXPECT_EQ(host.ahead.back().has_value(), !roundEnds);
  }
}

// The monitor changes its mode: the slide on screen is written again for the window's new size
// and read afresh by the browser (no navigation, so no transition), the next slide is announced
// again at once, and every later one is built for the new size (the fit rule too). The black start
// page names no size and stays; after the run nothing is written.
TEST_F(SlideCycleTest, AfterTheWindowIsResizedTheSlidesAreBuiltForItsNewSize) {
  cycle.FEffect = 7;
  const std::string meta = ChooseTransitionMeta(7);
  cycle.WindowResized();
  EXPECT_TRUE(browser.announcements.empty());
  EXPECT_TRUE(host.ahead.empty());
  cycle.StartShow();
  const int writesAtStart = host.writes;
  cycle.WindowResized();
  EXPECT_EQ(host.writes, writesAtStart) << "the start page was written again";
  EXPECT_EQ(browser.refreshes, 0);

  ASSERT_GT(TicksToNextSlide(), 0);
  ASSERT_EQ(cycle.FSlideIndex, 0);
  const size_t navigations = browser.navigations.size();
  const size_t announcedBefore = browser.announcements.size();
  const size_t aheadBefore = host.ahead.size();
  const std::vector<uint8_t> photoOnScreen = host.files.at(cycle.FJpgFile);
  host.width = 600;  // the fixtures, about 40 x 30 scaled to 1024 high, are now too wide: by width
  host.height = 1024;
  cycle.WindowResized();
  EXPECT_EQ(host.FileText(cycle.FHtmlFile), BuildSlidePage(meta, 600, 1024, cycle.FJpgFile, SizeAttribute::Width));
  EXPECT_EQ(host.files.at(cycle.FJpgFile), photoOnScreen);
  EXPECT_EQ(browser.refreshes, 1);
  EXPECT_EQ(browser.navigations.size(), navigations);
  ASSERT_EQ(browser.announcements.size(), announcedBefore + 1);
  ASSERT_EQ(host.ahead.size(), aheadBefore + 1);
  EXPECT_EQ(host.ahead.back(), std::stoi(cycle.ListBox1[1]));
  EXPECT_EQ(browser.announcements.back().pageText,
            BuildSlidePage(meta, 600, 1024, cycle.FJpgFile, SizeAttribute::Width));

  host.height = 300;  // and scaled to 300 high they fit 600: by height
  cycle.WindowResized();
  EXPECT_EQ(host.FileText(cycle.FHtmlFile), BuildSlidePage(meta, 600, 300, cycle.FJpgFile, SizeAttribute::Height));
  ASSERT_GT(TicksToNextSlide(), 0);
  EXPECT_EQ(host.FileText(cycle.FHtmlFile), BuildSlidePage(meta, 600, 300, cycle.FJpgFile, SizeAttribute::Height));
  EXPECT_EQ(browser.announcements.at(announcedBefore + 2).pageText, host.FileText(cycle.FHtmlFile));

  cycle.EndRun();
  const int writesAtEnd = host.writes;
  const size_t announcedAtEnd = browser.announcements.size();
  cycle.WindowResized();
  EXPECT_EQ(host.writes, writesAtEnd);
  EXPECT_EQ(browser.announcements.size(), announcedAtEnd);
}

TEST_F(SlideCycleTest, RandomEffectDrawsEachSlidesTransitionAfresh) {
  cycle.FEffect = 24;
  cycle.StartShow();
  const std::string reveal = "<meta http-equiv=Page-Exit content=revealTrans(Duration=3,transition=23)>";
  const std::string fade = "<meta http-equiv=Page-Exit content=blendTrans(Duration=3)>";
  int reveals = 0, fades = 0;
  constexpr int kSlides = 230;  // ten fades expected
  for (int slide = 0; slide < kSlides; ++slide) {
    cycle.FTicksLeft = 0;
    cycle.Timer1Timer();
    const std::string page = host.FileText(cycle.FHtmlFile);
    const bool isReveal = page.find(reveal) != std::string::npos, isFade = page.find(fade) != std::string::npos;
    ASSERT_NE(isReveal, isFade) << "slide " << slide << " names exactly one exit transition: " << page;
    (isReveal ? reveals : fades)++;
  }
  ASSERT_EQ(browser.navigations.size(), size_t(kSlides + 1));
  // One draw for the whole run would give only one kind; a fair coin would give about 115 fades.
  EXPECT_GE(fades, 2);
  EXPECT_LE(fades, 30);
  EXPECT_EQ(reveals + fades, kSlides);
}

TEST_F(SlideCycleTest, ANestedTickNeverPreparesASecondSlideForOneTurn) {
  cycle.StartShow();
  cycle.FTicksLeft = 0;
  // A timer message waiting in the queue: the first pump of the tick runs a nested tick.
  bool nested = false;
  host.onPump = [&] {
    if (!nested) {
      nested = true;
      cycle.Timer1Timer();
    }
  };
  cycle.Timer1Timer();
  EXPECT_EQ(browser.navigations.size(), 2u) << "start page and exactly one slide";
  EXPECT_GE(cycle.FTicksLeft, 59);

  // The same with the nested tick in the second pump: it only counts down.
  nested = false;
  cycle.FTicksLeft = 0;
  int pumpsSeen = 0;
  host.onPump = [&] {
    if (++pumpsSeen == 2 && !nested) {
      nested = true;
      cycle.Timer1Timer();
    }
  };
  cycle.Timer1Timer();
  EXPECT_EQ(browser.navigations.size(), 3u);
}

TEST_F(SlideCycleTest, AFailingStepEndsOnlyThatTick) {
  struct Failure {
    const char* name;
    std::function<void(FakeHost&, SlideCycle&)> arrange;
  };
  const Failure failures[] = {
      {"missing resource", [](FakeHost& h, SlideCycle&) { h.photos.clear(); }},
      {"truncated photo",
       [](FakeHost& h, SlideCycle&) {
         for (auto& [number, bytes] : h.photos) bytes.resize(20);
       }},
      {"not a JPEG",
       [](FakeHost& h, SlideCycle&) {
         for (auto& [number, bytes] : h.photos) bytes.assign({'G', 'I', 'F', '8', '9', 'a', 0, 0});
       }},
      {"empty resource",
       [](FakeHost& h, SlideCycle&) {
         for (auto& [number, bytes] : h.photos) bytes.clear();
       }},
      {"unwritable photo file", [](FakeHost& h, SlideCycle& c) { h.failWritesTo = c.FJpgFile; }},
      {"unwritable page file", [](FakeHost& h, SlideCycle& c) { h.failWritesTo = c.FHtmlFile; }},
  };
  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.name);
    FakeHost failingHost;
    test_support::FakeBrowser failingBrowser;
    SlideCycle failingCycle(failingHost, failingBrowser);
    failingCycle.StartShow();
    failure.arrange(failingHost, failingCycle);
    failingCycle.FTicksLeft = 0;
    const int pumpsBefore = failingHost.pumps;
    EXPECT_THROW(failingCycle.Timer1Timer(), std::runtime_error);
    EXPECT_EQ(failingCycle.FSlideIndex, 0);
    EXPECT_GE(failingCycle.FTicksLeft, 60);
    EXPECT_LE(failingCycle.FTicksLeft, 89);
    EXPECT_EQ(failingHost.pumps, pumpsBefore + 1) << "the tick ended where it failed";
    EXPECT_EQ(failingBrowser.navigations.size(), 1u) << "no navigation for the failed slide";
    // The next turn takes the next playlist entry.
    failingCycle.FTicksLeft = 0;
    EXPECT_THROW(failingCycle.Timer1Timer(), std::runtime_error);
    EXPECT_EQ(failingCycle.FSlideIndex, 1);
  }
}

TEST_F(SlideCycleTest, NoSlideOnceTheRunHasEnded) {
  cycle.StartShow();
  cycle.FTicksLeft = 0;
  // The run ends inside the tick's first pump (input handled there).
  host.onPump = [&] { cycle.EndRun(); };
  const int writesBefore = host.writes;
  cycle.Timer1Timer();
  cycle.Timer1Timer();
  EXPECT_EQ(host.writes, writesBefore);
  EXPECT_EQ(browser.navigations.size(), 1u);
}

namespace {

// The slideshow window's part in a run on several monitors, as the saver plays it: beside every
// slide, and a slide ahead, the further monitors' photographs are chosen (an upright, a very wide
// and a common monitor, photographs of the shipped set's shapes). Every file write is recorded.
class HostBesideFurtherMonitors : public FakeHost {
 public:
  explicit HostBesideFurtherMonitors(bool furtherMonitors) : furtherMonitors_(furtherMonitors) {}
  void SaveFile(const std::string& path, std::span<const uint8_t> bytes) override {
    writeLog.emplace_back(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    FakeHost::SaveFile(path, bytes);
  }
  void SlideShown(int photo) override { Choose(photo); }
  void SlideAhead(std::optional<int> photo) override {
    FakeHost::SlideAhead(photo);
    if (photo) Choose(*photo);
  }

  std::vector<std::pair<std::string, std::vector<uint8_t>>> writeLog;
  std::vector<int> furtherChoices;

 private:
  void Choose(int primary) {
    if (!furtherMonitors_) return;
    static const MonitorSize monitors[] = {{1080, 1920}, {5120, 1440}, {1920, 1080}};
    static const page_engine::PhotoSize shapes[] = {{2560, 1600}, {2560, 1600}, {3840, 2160},
                                                    {2560, 1600}, {2560, 1600}, {2560, 1600},
                                                    {1200, 1600}, {3840, 1634}, {3088, 2056}};
    const int alongside[] = {primary};
    for (int photo : ChooseFurtherPhotos(alongside, onScreen_, monitors, shapes, random_)) {
      furtherChoices.push_back(photo);
    }
    onScreen_.assign(furtherChoices.end() - 3, furtherChoices.end());
    onScreen_.push_back(primary);
  }

  bool furtherMonitors_;
  std::vector<int> onScreen_;
  page_engine::SeededStream random_{5};
};

}  // namespace

// The primary keeps its shuffle, transitions, pages and photo files byte for byte whether further
// monitors choose their photographs beside it or not: their draws never touch its generator.
TEST(SlideCycleBesideFurtherMonitors, ThePrimarysFilesAndNavigationsAreTheSameWithAndWithout) {
  struct Run {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> writes;
    std::vector<std::string> navigations;
    std::vector<int> resourcesAsked;
    size_t furtherChoices = 0;
  };
  const auto run = [](bool furtherMonitors) {
    clockReads = 0;
    SetClockSeedSource(CountingClock);
    HostBesideFurtherMonitors host(furtherMonitors);
    test_support::FakeBrowser browser;
    SlideCycle cycle{host, browser};
    cycle.FEffect = 24;  // a random transition each slide: every draw of the primary's shows in its pages
    cycle.FTicksLeft = SlideCycle::kTicksBeforeFirstSlide;
    cycle.StartShow();
    for (int tick = 0; tick < 30 * 91; ++tick) cycle.Timer1Timer();  // three rounds and more
    SetClockSeedSource(nullptr);
    return Run{host.writeLog, browser.navigations, host.resourcesAsked, host.furtherChoices.size()};
  };
  const Run alone = run(false);
  const Run beside = run(true);
  ASSERT_GE(alone.navigations.size(), 31u);
  EXPECT_GT(beside.furtherChoices, 30u) << "the further monitors chose beside every slide";
  EXPECT_EQ(beside.navigations, alone.navigations);
  EXPECT_EQ(beside.resourcesAsked, alone.resourcesAsked) << "the same photographs in the same order";
  ASSERT_EQ(beside.writes.size(), alone.writes.size());
  for (size_t i = 0; i < alone.writes.size(); ++i) {
    EXPECT_EQ(beside.writes[i].first, alone.writes[i].first) << "write " << i;
    EXPECT_TRUE(beside.writes[i].second == alone.writes[i].second) << "write " << i << " to " << alone.writes[i].first;
  }
}
