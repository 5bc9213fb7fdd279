#include "slideshow/monitors/further_monitors.h"

#include <algorithm>
#include <tuple>

#include "slideshow/show/photo_fit.h"

namespace slideshow {

std::optional<MonitorArea> MainMonitor(const std::vector<MonitorArea>& monitors) {
  const auto shown = [](const MonitorArea& m) { return m.Width() > 0 && m.Height() > 0; };
  auto main = std::find_if(monitors.begin(), monitors.end(), [&](const MonitorArea& m) { return m.primary && shown(m); });
  if (main == monitors.end()) main = std::find_if(monitors.begin(), monitors.end(), shown);
  if (main == monitors.end()) return std::nullopt;
  return *main;
}

std::vector<MonitorArea> FurtherMonitors(std::vector<MonitorArea> monitors) {
  const std::optional<MonitorArea> main = MainMonitor(monitors);
  if (!main) return {};
  std::erase_if(monitors, [&](const MonitorArea& m) {
    return m.Width() <= 0 || m.Height() <= 0 ||
           (m.left == main->left && m.top == main->top && m.right == main->right && m.bottom == main->bottom);
  });
  for (MonitorArea& m : monitors) m.primary = false;
  std::sort(monitors.begin(), monitors.end(), [](const MonitorArea& a, const MonitorArea& b) {
    return std::tie(a.left, a.top, a.right, a.bottom) < std::tie(b.left, b.top, b.right, b.bottom);
  });
  monitors.erase(std::unique(monitors.begin(), monitors.end()), monitors.end());
  return monitors;
}

std::vector<int> ChooseFurtherPhotos(std::span<const int> shownAlongside, std::span<const int> onScreen,
                                     size_t monitors, int photoCount, page_engine::SeededStream& random) {
  std::vector<int> chosen;
  if (photoCount <= 0) return chosen;
  std::vector<bool> taken(size_t(photoCount), false);
  std::vector<bool> showing(size_t(photoCount), false);
  const auto valid = [photoCount](int photo) { return photo >= 0 && photo < photoCount; };
  for (int photo : shownAlongside) {
    if (valid(photo)) taken[size_t(photo)] = true;
  }
  for (int photo : onScreen) {
    if (valid(photo)) showing[size_t(photo)] = true;
  }
  const auto pick = [&](auto wanted) {
    std::vector<int> candidates;
    for (int photo = 0; photo < photoCount; ++photo) {
      if (wanted(size_t(photo))) candidates.push_back(photo);
    }
    return candidates.empty() ? -1 : candidates[random.Below(uint32_t(candidates.size()))];
  };
  for (size_t i = 0; i < monitors; ++i) {
    int photo = pick([&](size_t p) { return !taken[p] && !showing[p]; });
    if (photo < 0) photo = pick([&](size_t p) { return !taken[p]; });
    if (photo < 0) photo = pick([](size_t) { return true; });  // more monitors than photographs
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
