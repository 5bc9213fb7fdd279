#pragma once
// The saver on more than one monitor: which monitors get a window of their own besides the primary
// one, which photograph each of them shows next, and the page it is shown on.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "page_engine/page/page_parser.h"
#include "page_engine/photo_geometry.h"
#include "page_engine/transitions/transition_shuffle.h"

namespace slideshow {

// A monitor in virtual-screen coordinates (the primary's top-left is 0,0; others may lie at
// negative coordinates).
struct MonitorArea {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool primary = false;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  friend bool operator==(const MonitorArea&, const MonitorArea&) = default;
};

// The monitor the slideshow window covers: the primary, or without one among them (the system
// reports none while it rearranges its monitors) the first that is not empty; nullopt when all are.
std::optional<MonitorArea> MainMonitor(const std::vector<MonitorArea>& monitors);

// The monitors that need a window besides the main one, left to right and top to bottom: not the
// main one nor one of its area, nothing empty, and a monitor that mirrors another (the same area)
// only once. So every monitor is covered by exactly one window.
std::vector<MonitorArea> FurtherMonitors(std::vector<MonitorArea> monitors);

// A monitor's size in pixels.
struct MonitorSize {
  int width = 0;
  int height = 0;
};

// The pixels of a monitor that stay black around `photo` on its page (the photograph fitted by the
// show's rule); all of them for a photograph of no size (one that cannot be read).
int64_t BlackPixels(MonitorSize monitor, page_engine::PhotoSize photo);

// Whether a monitor shows `photo` badly enough to take the photograph that leaves it least black
// instead: it is upright (portrait), or it is much wider than the photograph takes (fitted, the
// photograph leaves more than a quarter of its width black).
bool WantsLeastBlack(MonitorSize monitor, page_engine::PhotoSize photo);

// The photographs (indexes into `photos`, which gives their sizes) the further monitors show next,
// one for each of `monitors`, alongside `shownAlongside` (the primary's next photograph, and any
// other monitor's that stays). No two are the same while there are photographs enough; within that,
// those on no screen now (`onScreen`) come first, so a transition never shows one photograph on two
// monitors while it can be helped. Among those a monitor takes one at random, unless that one
// would show badly on it (WantsLeastBlack): then it takes the one that leaves it least black (at
// random among equals). The draws come from `random` alone, so the primary's own pseudo-random
// sequence is never touched.
std::vector<int> ChooseFurtherPhotos(std::span<const int> shownAlongside, std::span<const int> onScreen,
                                     std::span<const MonitorSize> monitors,
                                     std::span<const page_engine::PhotoSize> photos,
                                     page_engine::SeededStream& random);

// The page a further monitor shows a photograph on: what the show's slide page says for a window of
// the monitor's size (black, the photo centred, fitted by height or width by the same fit rule).
page_engine::ParsedPage FurtherMonitorPage(int width, int height, page_engine::PhotoSize photo);

}  // namespace slideshow
