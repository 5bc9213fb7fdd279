#include "slideshow/monitors/win/monitor_wall.h"

#include <algorithm>
#include <utility>

#include "page_engine/page/page_layout.h"
#include "page_engine/photo/photo_decoder.h"
#include "page_engine/render/page_renderer.h"
#include "page_engine/render/prepared_page.h"
#include "page_engine/win/performance_clock.h"
#include "resource_ids.h"
#include "ui/resource_stream.h"

namespace slideshow {
namespace {

BOOL CALLBACK CollectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM context) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(monitor, &info)) {
    const RECT& r = info.rcMonitor;
    reinterpret_cast<std::vector<MonitorArea>*>(context)->push_back(
        MonitorArea{r.left, r.top, r.right, r.bottom, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
  }
  return TRUE;
}

page_engine::Frame BlackPage(int width, int height) {
  page_engine::Frame black(width, height, page_engine::Rgb(0, 0, 0));
  black.backdrop = page_engine::Backdrop{page_engine::Rgb(0, 0, 0), {}};
  return black;
}

// A further monitor's page of the photograph `jpeg`, and what it was drawn from. Safe on any thread.
page_engine::PreparedPage DrawPhotoPage(std::span<const uint8_t> jpeg, int width, int height,
                                        page_engine::Frame recycled) {
  const std::optional<page_engine::PhotoSize> size = page_engine::ProbeJpegSize(jpeg);
  if (!size) {
    page_engine::PreparedPage black;
    black.viewportWidth = width;
    black.viewportHeight = height;
    black.frame = BlackPage(width, height);
    return black;
  }
  return page_engine::PrepareParsedPage(FurtherMonitorPage(width, height, *size),
                                        std::vector<uint8_t>(jpeg.begin(), jpeg.end()), width, height,
                                        std::move(recycled));
}

// Whether `page` is the page of `jpeg` for a monitor of that size (the photo and the size decide it).
bool IsPhotoPage(const page_engine::PreparedPage& page, std::span<const uint8_t> jpeg, int width, int height) {
  return page.viewportWidth == width && page.viewportHeight == height &&
         std::equal(jpeg.begin(), jpeg.end(), page.photo.begin(), page.photo.end());
}

}  // namespace

std::vector<MonitorArea> SystemMonitors() {
  std::vector<MonitorArea> monitors;
  EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

MonitorWall::MonitorWall(HWND saver, const std::vector<MonitorArea>& monitors)
    : saver_(saver), random_(uint64_t(page_engine::PerformanceSeconds() * 1e9)) {
  for (const MonitorArea& area : FurtherMonitors(monitors)) Add(area);
}

std::span<const page_engine::PhotoSize> MonitorWall::PhotoSizes() {
  // Read once there is a further monitor to choose for: headers only, which photograph suits which
  // monitor's shape. One that cannot be read is never preferred (showing it fails as it would).
  if (photoSizes_.empty()) {
    for (int photo = 0; photo < kPhotoCount; ++photo) {
      photoSizes_.push_back(page_engine::ProbeJpegSize(ui::ResourceBytes(PhotoResourceBase + photo))
                                .value_or(page_engine::PhotoSize{}));
    }
  }
  return photoSizes_;
}

std::vector<int> MonitorWall::Choose(std::span<const int> alongside, std::span<const int> onScreen,
                                     std::span<const MonitorSize> monitors) {
  if (monitors.empty()) return {};
  return ChooseFurtherPhotos(alongside, onScreen, monitors, PhotoSizes(), random_);
}

void MonitorWall::Add(const MonitorArea& area) {
  Screen screen;
  screen.window = std::make_unique<FurtherMonitorWindow>(saver_, area);
  screen.window->SetPaused(paused_);
  screen.window->SetFrameCap(frameCap_);
  screens_.push_back(std::move(screen));
}

page_engine::Frame MonitorWall::PhotoPage(int photo, int width, int height, page_engine::Frame recycled) {
  return DrawPhotoPage(ui::ResourceBytes(PhotoResourceBase + photo), width, height, std::move(recycled)).frame;
}

std::vector<int> MonitorWall::OnScreen() const {
  std::vector<int> photos{primaryPhoto_};
  for (const Screen& screen : screens_) photos.push_back(screen.photo);
  return photos;
}

std::vector<MonitorSize> MonitorWall::ScreenSizes() const {
  std::vector<MonitorSize> sizes;
  for (const Screen& screen : screens_) sizes.push_back({screen.window->PageWidth(), screen.window->PageHeight()});
  return sizes;
}

bool MonitorWall::StillFits(const NextChange& next, int primaryPhoto) const {
  if (next.photos.size() != screens_.size()) return false;
  if (next.primaryPhoto) return *next.primaryPhoto == primaryPhoto;
  // Chosen before the primary's photograph was known: fine as long as none of them is that one.
  return std::find(next.photos.begin(), next.photos.end(), primaryPhoto) == next.photos.end();
}

void MonitorWall::PrepareNext(std::optional<int> primaryPhoto) {
  std::vector<int> alongside;
  if (primaryPhoto) alongside.push_back(*primaryPhoto);
  next_ = NextChange{primaryPhoto, Choose(alongside, OnScreen(), ScreenSizes())};
  for (size_t i = 0; i < screens_.size(); ++i) {
    const std::span<const uint8_t> jpeg = ui::ResourceBytes(PhotoResourceBase + next_->photos[i]);
    screens_[i].window->DrawAhead([jpeg](page_engine::Frame recycled, int width, int height) {
      return DrawPhotoPage(jpeg, width, height, std::move(recycled));
    });
  }
}

void MonitorWall::ChangeTogether(int primaryPhoto, const page_engine::TransitionPlayer::Transition& transition) {
  std::vector<int> chosen;
  if (next_ && StillFits(*next_, primaryPhoto)) {
    chosen = std::move(next_->photos);
  } else {
    const int alongside[] = {primaryPhoto};
    chosen = Choose(alongside, OnScreen(), ScreenSizes());
  }
  next_.reset();
  primaryPhoto_ = primaryPhoto;
  for (size_t i = 0; i < screens_.size(); ++i) {
    Screen& screen = screens_[i];
    screen.photo = chosen[i];
    const int width = screen.window->PageWidth();
    const int height = screen.window->PageHeight();
    const std::span<const uint8_t> jpeg = ui::ResourceBytes(PhotoResourceBase + screen.photo);
    std::optional<page_engine::PreparedPage> ahead = screen.window->TakePrepared();
    page_engine::Frame page;
    if (ahead && IsPhotoPage(*ahead, jpeg, width, height)) {
      page = std::move(ahead->frame);
    } else {
      page = DrawPhotoPage(jpeg, width, height, ahead ? std::move(ahead->frame) : screen.window->TakeSpareFrame())
                 .frame;
    }
    screen.window->ShowPage(std::move(page), transition);
  }
}

void MonitorWall::FollowLayout(const std::vector<MonitorArea>& monitors) {
  // What was chosen ahead was chosen for windows that may be gone or moved.
  const std::optional<int> nextPrimary = next_ ? next_->primaryPhoto : std::nullopt;
  next_.reset();
  std::vector<MonitorArea> wanted = FurtherMonitors(monitors);
  // Windows whose monitor is still there stay as they are.
  std::vector<Screen> kept, spare;
  for (Screen& screen : screens_) {
    auto same = std::find(wanted.begin(), wanted.end(), screen.window->Area());
    if (same != wanted.end()) {
      wanted.erase(same);
      kept.push_back(std::move(screen));
    } else {
      spare.push_back(std::move(screen));
    }
  }
  screens_ = std::move(kept);
  for (const MonitorArea& area : wanted) {
    if (!spare.empty()) {
      // A monitor that moved or changed its size: the window goes along, its photo drawn anew.
      Screen screen = std::move(spare.back());
      spare.pop_back();
      screen.window->MoveTo(area);
      screen.window->ReplacePage(screen.photo < 0 ? BlackPage(area.Width(), area.Height())
                                                  : PhotoPage(screen.photo, area.Width(), area.Height()));
      screens_.push_back(std::move(screen));
      continue;
    }
    Add(area);
    Screen& added = screens_.back();
    if (primaryPhoto_ >= 0) {
      // The show is on: the new monitor shows a photograph at once, one no other monitor shows.
      const std::vector<int> onScreen = OnScreen();
      const MonitorSize size[] = {{area.Width(), area.Height()}};
      added.photo = Choose(onScreen, onScreen, size).front();
      added.window->ReplacePage(PhotoPage(added.photo, area.Width(), area.Height()));
    }
  }
  // Windows of monitors that are gone go with `spare`.
  PrepareNext(nextPrimary);  // chosen and drawn afresh for the windows there are now
}

void MonitorWall::KeepInPlace() {
  for (Screen& screen : screens_) {
    if (!screen.window->CoversItsArea()) screen.window->MoveTo(screen.window->Area());
  }
}

void MonitorWall::Hide() {
  for (Screen& screen : screens_) screen.window->Hide();
}

void MonitorWall::SetPaused(bool paused) {
  paused_ = paused;
  for (Screen& screen : screens_) screen.window->SetPaused(paused);
}

void MonitorWall::SetFrameCap(int framesPerSecond) {
  frameCap_ = framesPerSecond;
  for (Screen& screen : screens_) screen.window->SetFrameCap(framesPerSecond);
}

bool MonitorWall::Owns(HWND window) const {
  return window && std::any_of(screens_.begin(), screens_.end(),
                               [window](const Screen& s) { return s.window->Handle() == window; });
}

}  // namespace slideshow
