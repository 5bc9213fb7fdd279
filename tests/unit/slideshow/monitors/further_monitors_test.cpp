// The saver on several monitors: which monitors get a window, which photographs they show, and
// the page each shows them on.
#include "slideshow/monitors/further_monitors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "page_engine/page/page_layout.h"
#include "slideshow/show/page_text.h"
#include "slideshow/show/photo_fit.h"

using namespace slideshow;

namespace {

constexpr int kPhotos = 9;

// The slideshow window covers the main monitor, the further windows the rest: every monitor that
// shows anything is covered exactly once, whichever of them the system calls primary.
TEST(FurtherMonitors, EveryMonitorButTheMainOneOnceInReadingOrder) {
  const MonitorArea primary{0, 0, 1280, 1024, true};
  const MonitorArea left{-1024, 0, 0, 768};
  const MonitorArea portrait{1280, 0, 2048, 1024};
  const MonitorArea above{0, -768, 1024, 0};
  const MonitorArea unmarked{0, 0, 1280, 1024};
  const MonitorArea empty{1280, 0, 1280, 1024};
  struct Case {
    const char* name;
    std::vector<MonitorArea> monitors;
    std::optional<MonitorArea> main;
    std::vector<MonitorArea> further;
  };
  const Case cases[] = {
      {"the primary alone", {primary}, primary, {}},
      {"one to the right", {portrait, primary}, primary, {portrait}},
      {"left, above and right", {primary, portrait, above, left}, primary, {left, above, portrait}},
      {"a mirror of the primary", {primary, unmarked}, primary, {}},
      {"two mirrored further monitors", {primary, left, left}, primary, {left}},
      {"an empty one", {primary, empty}, primary, {}},
      {"an empty one first, none marked primary", {empty, left, unmarked}, left, {unmarked}},
      {"an empty primary", {MonitorArea{0, 0, 0, 0, true}, left}, left, {}},
      {"none marked primary: the first one is", {left, unmarked}, left, {unmarked}},
      {"the primary moved to another monitor", {MonitorArea{-1024, 0, 0, 768, true}, unmarked}, MonitorArea{-1024, 0, 0, 768, true}, {unmarked}},
      {"none at all", {}, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    std::vector<MonitorArea> expected = c.further;
    for (MonitorArea& m : expected) m.primary = false;
    EXPECT_EQ(MainMonitor(c.monitors), c.main) << c.name;
    EXPECT_EQ(FurtherMonitors(c.monitors), expected) << c.name;
  }
}

TEST(FurtherMonitors, NoTwoMonitorsShowOnePhotoWhilePhotosSuffice) {
  page_engine::SeededStream random(20261216);
  for (size_t further = 0; further <= 12; ++further) {
    for (int primary = 0; primary < kPhotos; ++primary) {
      for (int round = 0; round < 20; ++round) {
        // What is on screen now: the primary's last photograph and the further monitors' ones.
        std::vector<int> onScreen{(primary + 4) % kPhotos};
        for (size_t i = 0; i < further; ++i) onScreen.push_back(int((primary + 1 + i) % kPhotos));
        const int alongside[] = {primary};
        const std::vector<int> chosen = ChooseFurtherPhotos(alongside, onScreen, further, kPhotos, random);
        ASSERT_EQ(chosen.size(), further);
        std::set<int> distinct{primary};
        for (int photo : chosen) {
          ASSERT_GE(photo, 0);
          ASSERT_LT(photo, kPhotos);
          distinct.insert(photo);
        }
        const size_t expectedDistinct = std::min<size_t>(further + 1, kPhotos);
        EXPECT_EQ(distinct.size(), expectedDistinct) << further << " further monitors";
        // Photographs on no screen now are taken first: only when they run out does one repeat.
        std::set<int> fresh;
        for (int p = 0; p < kPhotos; ++p) {
          if (p != primary && std::find(onScreen.begin(), onScreen.end(), p) == onScreen.end()) fresh.insert(p);
        }
        const size_t reused =
            size_t(std::count_if(chosen.begin(), chosen.end(), [&](int p) { return !fresh.count(p); }));
        EXPECT_EQ(reused, further > fresh.size() ? further - fresh.size() : 0) << further << " further monitors";
      }
    }
  }
}

// A monitor added during the run takes a photograph none of the others shows.
TEST(FurtherMonitors, AddedMonitorShowsAPhotoNoOtherShows) {
  page_engine::SeededStream random(11);
  const int showing[] = {0, 1, 2, 3, 4, 5, 6, 7};
  for (int round = 0; round < 20; ++round) {
    EXPECT_EQ(ChooseFurtherPhotos(showing, showing, 1, kPhotos, random), std::vector<int>{8});
  }
}

TEST(FurtherMonitors, ChoicesVaryFromChangeToChange) {
  page_engine::SeededStream random(7);
  std::set<int> seen;
  const int alongside[] = {0};
  for (int change = 0; change < 50; ++change) seen.insert(ChooseFurtherPhotos(alongside, {}, 1, kPhotos, random).at(0));
  EXPECT_EQ(seen.size(), size_t(kPhotos - 1)) << "every photograph but the primary's comes up";
}

// A further monitor's page is laid out exactly as the show's slide page for a window of the
// monitor's size, fitted by the same rule; the cases are the shipped photographs' sizes on the
// monitors of the tests (a portrait one fits by width).
TEST(FurtherMonitors, PageIsTheSlidePageOfTheMonitorsSize) {
  struct Case {
    int width, height, photoWidth, photoHeight;
    int left, top, drawnWidth, drawnHeight;
  };
  const Case cases[] = {
      {1024, 768, 1024, 768, 0, 0, 1024, 768},  {1024, 768, 756, 768, 134, 0, 756, 768},
      {768, 1024, 1024, 768, 0, 224, 768, 576}, {768, 1024, 756, 768, 0, 122, 768, 780},
      {768, 1024, 36, 28, 0, 213, 768, 597},    {1920, 1080, 1024, 768, 240, 0, 1440, 1080},
  };
  for (const Case& c : cases) {
    const page_engine::PhotoSize photo{c.photoWidth, c.photoHeight};
    const page_engine::PageLayout layout =
        page_engine::LayOutPage(FurtherMonitorPage(c.width, c.height, photo), photo, c.width, c.height);
    const SizeAttribute fit = ChooseSizeAttribute(c.width, c.height, c.photoWidth, c.photoHeight);
    const page_engine::PageLayout slide = page_engine::LayOutPage(
        page_engine::ParsePage(BuildSlidePage("", c.width, c.height, "C:\\p.jpg", fit)), photo, c.width, c.height);
    const std::string name = std::to_string(c.photoWidth) + "x" + std::to_string(c.photoHeight) + " on " +
                             std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_EQ(layout.fillColour, page_engine::Rgb(0, 0, 0)) << name;
    ASSERT_TRUE(layout.photo && slide.photo) << name;
    EXPECT_EQ(layout.photo->left, c.left) << name;
    EXPECT_EQ(layout.photo->top, c.top) << name;
    EXPECT_EQ(layout.photo->size, (page_engine::TargetSize{c.drawnWidth, c.drawnHeight})) << name;
    EXPECT_EQ(layout.photo->left, slide.photo->left) << name;
    EXPECT_EQ(layout.photo->top, slide.photo->top) << name;
    EXPECT_EQ(layout.photo->size, slide.photo->size) << name;
    EXPECT_EQ(layout.photo->VisibleRegion(), slide.photo->VisibleRegion()) << name;
  }
}

}  // namespace
