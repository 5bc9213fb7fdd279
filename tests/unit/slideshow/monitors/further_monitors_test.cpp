// The saver on several monitors: which monitors get a window, which photographs they show, and
// the page each shows them on.
#include "slideshow/monitors/further_monitors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <span>

#include "page_engine/page/page_layout.h"
#include "slideshow/show/page_text.h"
#include "slideshow/show/photo_fit.h"

using namespace slideshow;

namespace {

constexpr int kPhotos = 9;

// Monitors and photographs of one landscape shape: every choice is a random one.
const std::vector<page_engine::PhotoSize> kSameShapePhotos(kPhotos, page_engine::PhotoSize{1600, 1000});

std::vector<int> Choose(std::span<const int> alongside, std::span<const int> onScreen, size_t monitors,
                        page_engine::SeededStream& random) {
  const std::vector<MonitorSize> sizes(monitors, MonitorSize{1920, 1200});
  return ChooseFurtherPhotos(alongside, onScreen, sizes, kSameShapePhotos, random);
}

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
        const std::vector<int> chosen = Choose(alongside, onScreen, further, random);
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
    EXPECT_EQ(Choose(showing, showing, 1, random), std::vector<int>{8});
  }
}

TEST(FurtherMonitors, ChoicesVaryFromChangeToChange) {
  page_engine::SeededStream random(7);
  std::set<int> seen;
  const int alongside[] = {0};
  for (int change = 0; change < 50; ++change) seen.insert(Choose(alongside, {}, 1, random).at(0));
  EXPECT_EQ(seen.size(), size_t(kPhotos - 1)) << "every photograph but the primary's comes up";
}

// The shipped set's shapes, by photo index: 16:10 (0, 1, 3, 4, 5), 16:9 (2), upright 3:4 (6),
// 2.35:1 (7), 3:2 (8).
const std::vector<page_engine::PhotoSize> kShippedShapes = {
    {2560, 1600}, {2560, 1600}, {3840, 2160}, {2560, 1600}, {2560, 1600},
    {2560, 1600}, {1200, 1600}, {3840, 1634}, {3088, 2056},
};

// A monitor that is upright, or much wider than the photograph drawn for it takes, shows instead
// the photograph that leaves it least black, among those on no other screen; the primary's next one
// is never among them.
TEST(FurtherMonitors, UprightAndVeryWideMonitorsTakeThePhotoThatLeavesThemLeastBlack) {
  struct Case {
    const char* name;
    MonitorSize monitor;
    std::vector<int> alongside;  // the primary's next
    std::vector<int> onScreen;
    int expected;
  };
  const Case cases[] = {
      {"upright 1080x1920: the upright photograph", {1080, 1920}, {0}, {0}, 6},
      {"upright 1200x1920, the upright one on the primary next: the least wide", {1200, 1920}, {6}, {0}, 8},
      {"upright 1080x1920, the upright one on another screen now", {1080, 1920}, {0}, {0, 6}, 8},
      {"upright 768x1024", {768, 1024}, {1}, {}, 6},
      {"32:9 5120x1440: the panorama", {5120, 1440}, {0}, {0}, 7},
      {"32:9, the panorama on the primary next: 16:9", {5120, 1440}, {7}, {}, 2},
      {"21:9 3440x1440: the panorama", {3440, 1440}, {3}, {}, 7},
      {"21:9, the panorama on screen now", {3440, 1440}, {3}, {7}, 2},
  };
  for (const Case& c : cases) {
    for (uint64_t seed = 1; seed <= 30; ++seed) {
      page_engine::SeededStream random(seed);
      const MonitorSize monitors[] = {c.monitor};
      EXPECT_EQ(ChooseFurtherPhotos(c.alongside, c.onScreen, monitors, kShippedShapes, random),
                std::vector<int>{c.expected})
          << c.name << ", seed " << seed;
    }
  }
}

// On a common landscape monitor the choice stays a random one, except that a photograph which would
// leave much of its width black is never kept.
TEST(FurtherMonitors, LandscapeMonitorsKeepARandomChoice) {
  struct Case {
    const char* name;
    MonitorSize monitor;
    std::set<int> never;
  };
  const Case cases[] = {
      {"16:9 1920x1080", {1920, 1080}, {0, 6}},  // 6 would leave 44 % of the width black
      {"16:10 1920x1200", {1920, 1200}, {0, 6}},
      {"5:4 1280x1024", {1280, 1024}, {0, 6}},
      {"4:3 1024x768", {1024, 768}, {0, 6}},
  };
  for (const Case& c : cases) {
    page_engine::SeededStream random(99);
    std::set<int> seen;
    const int alongside[] = {0};
    const MonitorSize monitors[] = {c.monitor};
    for (int change = 0; change < 200; ++change) {
      seen.insert(ChooseFurtherPhotos(alongside, {}, monitors, kShippedShapes, random).at(0));
    }
    for (int photo : c.never) EXPECT_EQ(seen.count(photo), 0u) << c.name << ": photo " << photo;
    EXPECT_EQ(seen.size(), size_t(kPhotos) - c.never.size()) << c.name;
  }
}

TEST(FurtherMonitors, BlackPixelsFollowTheFitRule) {
  struct Case {
    MonitorSize monitor;
    page_engine::PhotoSize photo;
    int64_t black;
  };
  const Case cases[] = {
      {{1920, 1080}, {3840, 2160}, 0},
      {{1920, 1080}, {2560, 1600}, (1920 - 1728) * 1080},  // fills the height, 1728 wide
      {{1080, 1920}, {2560, 1600}, 1080 * (1920 - 675)},   // fills the width, 675 high
      {{1024, 768}, {36, 28}, (1024 - 987) * 768},         // round(768 / 28 * 36) = 987
      {{1024, 768}, {0, 0}, 1024 * 768},                   // unreadable: all black
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BlackPixels(c.monitor, c.photo), c.black)
        << c.photo.width << "x" << c.photo.height << " on " << c.monitor.width << "x" << c.monitor.height;
  }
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
