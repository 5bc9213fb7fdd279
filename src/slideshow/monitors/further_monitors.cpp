/*
 * Decides which monitors need a window, which photograph each takes and how its page is laid out,
 * without touching a window. FurtherMonitors leaves out the area that MainMonitor picks.
 * ChooseFurtherPhotos serves the monitor sizes in order: WantsLeastBlack judges a random draw and
 * BlackPixels ranks the alternatives. Both measures and FurtherMonitorPage ask
 * ChooseSizeAttribute, so photographs are judged by the fit they are shown with. Nothing is kept
 * between calls except the state of the caller's random stream.
 */
#include "slideshow/monitors/further_monitors.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <tuple>

#include "slideshow/show/photo_fit.h"

namespace slideshow {

std::optional<MonitorArea> MainMonitor(const std::vector<MonitorArea>& monitors) {
  const auto shown = [](const MonitorArea& m) { return m.Width() > 0 && m.Height() > 0; };
  // A primary monitor of no size is passed over, just like any other empty one.
  auto main = std::find_if(monitors.begin(), monitors.end(), [&](const MonitorArea& m) { return m.primary && shown(m); });
  if (main == monitors.end()) main = std::find_if(monitors.begin(), monitors.end(), shown);
  if (main == monitors.end()) return std::nullopt;
  return *main;
}

std::vector<MonitorArea> FurtherMonitors(std::vector<MonitorArea> monitors) {
  const std::optional<MonitorArea> main = MainMonitor(monitors);
  if (!main) return {};
  // Compares edges rather than the primary flag, so a mirror of the main monitor goes too.
  std::erase_if(monitors, [&](const MonitorArea& m) {
    return m.Width() <= 0 || m.Height() <= 0 ||
           (m.left == main->left && m.top == main->top && m.right == main->right && m.bottom == main->bottom);
  });
  // The flag counts in operator==, so it is cleared before duplicates are sought; sorting then
  // puts equal areas side by side, as std::unique needs.
  for (MonitorArea& m : monitors) m.primary = false;
  std::sort(monitors.begin(), monitors.end(), [](const MonitorArea& a, const MonitorArea& b) {
    return std::tie(a.left, a.top, a.right, a.bottom) < std::tie(b.left, b.top, b.right, b.bottom);
  });
  monitors.erase(std::unique(monitors.begin(), monitors.end()), monitors.end());
  return monitors;
}

int64_t BlackPixels(MonitorSize monitor, page_engine::PhotoSize photo) {
  const int64_t area = int64_t(monitor.width) * monitor.height;
  if (monitor.width <= 0 || monitor.height <= 0) return 0;
  if (photo.width <= 0 || photo.height <= 0) return area;
  // The fitted photograph's other side, rounded as the fit rule rounds (halves to even), cut to the monitor.
  if (ChooseSizeAttribute(monitor.width, monitor.height, photo.width, photo.height) == SizeAttribute::Height) {
    // With height chosen, a 1000x1000 photograph on 1920x1080 becomes 1080 wide and leaves 2073600
    // - 1166400 = 907200 black pixels. The cap at the monitor's width keeps the result from going
    // negative.
    const int64_t width = std::llrint(double(monitor.height) / photo.height * photo.width);
    return area - std::min<int64_t>(width, monitor.width) * monitor.height;
  }
  const int64_t height = std::llrint(double(monitor.width) / photo.width * photo.height);
  return area - int64_t(monitor.width) * std::min<int64_t>(height, monitor.height);
}

bool WantsLeastBlack(MonitorSize monitor, page_engine::PhotoSize photo) {
  if (monitor.height > monitor.width) return true;
  if (photo.width <= 0 || photo.height <= 0) return true;
  if (ChooseSizeAttribute(monitor.width, monitor.height, photo.width, photo.height) != SizeAttribute::Height) {
    return false;  // as wide as the monitor
  }
  const double width = double(monitor.height) / photo.height * photo.width;
  // At 1920 wide the limit is 1440: that width is still accepted, 1439 is not.
  return width * 4 < double(monitor.width) * 3;
}

std::vector<int> ChooseFurtherPhotos(std::span<const int> shownAlongside, std::span<const int> onScreen,
                                     std::span<const MonitorSize> monitors,
                                     std::span<const page_engine::PhotoSize> photos,
                                     page_engine::SeededStream& random) {
  std::vector<int> chosen;
  const int photoCount = int(photos.size());
  if (photoCount <= 0) return chosen;
  std::vector<bool> taken(size_t(photoCount), false);
  std::vector<bool> showing(size_t(photoCount), false);
  // Filters out indexes outside the list, such as the negative one of a monitor that has no
  // photograph yet.
  const auto valid = [photoCount](int photo) { return photo >= 0 && photo < photoCount; };
  for (int photo : shownAlongside) {
    if (valid(photo)) taken[size_t(photo)] = true;
  }
  for (int photo : onScreen) {
    if (valid(photo)) showing[size_t(photo)] = true;
  }
  const auto drawFrom = [&](const std::vector<int>& candidates) {
    return candidates[random.Below(uint32_t(candidates.size()))];
  };
  const auto pick = [&](MonitorSize monitor, auto wanted) {
    std::vector<int> candidates;
    for (int photo = 0; photo < photoCount; ++photo) {
      if (wanted(size_t(photo))) candidates.push_back(photo);
    }
    if (candidates.empty()) return -1;
    // Drawn before its fit is judged, so a monitor it suits gets an even choice among all
    // candidates.
    const int drawn = drawFrom(candidates);
    if (!WantsLeastBlack(monitor, photos[size_t(drawn)])) return drawn;
    int64_t least = INT64_MAX;
    std::vector<int> best;
    for (int photo : candidates) {
      const int64_t black = BlackPixels(monitor, photos[size_t(photo)]);
      // A strictly better photograph discards the earlier ties; an equal one joins them.
      if (black < least) best.clear();
      if (black <= least) {
        least = black;
        best.push_back(photo);
      }
    }
    // A draw already among the best stands, which saves a second draw and keeps the choice even
    // among equals.
    return std::find(best.begin(), best.end(), drawn) != best.end() ? drawn : drawFrom(best);
  };
  for (const MonitorSize& monitor : monitors) {
    // Each pass drops one condition when the previous one found nothing (-1). The last accepts
    // every photograph and the list is not empty here, so the index used below is valid.
    int photo = pick(monitor, [&](size_t p) { return !taken[p] && !showing[p]; });
    if (photo < 0) photo = pick(monitor, [&](size_t p) { return !taken[p]; });
    if (photo < 0) photo = pick(monitor, [](size_t) { return true; });  // more monitors than photographs
    taken[size_t(photo)] = true;
    chosen.push_back(photo);
  }
  return chosen;
}

page_engine::ParsedPage FurtherMonitorPage(int width, int height, page_engine::PhotoSize photo) {
  page_engine::ParsedPage page;
  page.backgroundColour = page_engine::Rgb(0, 0, 0);
  // The slide page's table and cell for a window of this size.
  page.tableWidth = width + 1;
  page.tableHeight = height + 1;
  page.cellWidth = width;
  page.cellHeight = height;
  page_engine::PageImage image;
  const bool byHeight = ChooseSizeAttribute(width, height, photo.width, photo.height) == SizeAttribute::Height;
  image.fillHeight = byHeight;
  image.fillWidth = !byHeight;
  page.image = image;
  return page;
}

}  // namespace slideshow
