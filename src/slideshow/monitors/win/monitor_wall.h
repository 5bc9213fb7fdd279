#pragma once
// The saver's windows on the monitors besides the primary one: one each, following the monitor
// layout, each showing a photograph of its own and changing it together with the slideshow window,
// with the same transition at the same moment. The photographs come straight from the program's
// resources into the page engine: nothing is written to disk.
#include <windows.h>

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "page_engine/frame.h"
#include "page_engine/playback/transition_player.h"
#include "page_engine/transitions/transition_shuffle.h"
#include "slideshow/monitors/further_monitors.h"
#include "slideshow/monitors/win/further_monitor_window.h"

namespace slideshow {

// The monitors as the system reports them now.
std::vector<MonitorArea> SystemMonitors();

class MonitorWall {
 public:
  // Windows for the monitors of `monitors` besides the primary one, black until the first slide.
  MonitorWall(HWND saver, const std::vector<MonitorArea>& monitors);

  // The slideshow window has started showing `primaryPhoto` with `transition`: every further
  // monitor changes to a photograph of its own with the same transition.
  void ChangeTogether(int primaryPhoto, const page_engine::TransitionPlayer::Transition& transition);
  // The slideshow's next slide will show `primaryPhoto` (nullopt: not known yet): every further
  // monitor's next photograph is chosen now and its page drawn ahead, so the change itself
  // decodes nothing while the transitions start.
  void PrepareNext(std::optional<int> primaryPhoto);
  // The monitors have changed: windows move to the monitors that remain, new monitors get a window
  // (showing a photograph at once once the show has one), windows of monitors that are gone go.
  void FollowLayout(const std::vector<MonitorArea>& monitors);
  // Puts back on its monitor any window the system has moved or sized (Windows moves the windows
  // of a monitor that goes to another one; it may come back before the layout is looked at).
  void KeepInPlace();
  void Hide();
  // Every further monitor's view rests, or plays transitions at most this many frames a second
  // (see PageView::SetPaused, SetFrameCap); windows made later start so.
  void SetPaused(bool paused);
  void SetFrameCap(int framesPerSecond);

  bool Owns(HWND window) const;
  size_t Count() const { return screens_.size(); }

 private:
  struct Screen {
    std::unique_ptr<FurtherMonitorWindow> window;
    int photo = -1;  // -1: black
  };
  // Drawn in the memory of `recycled` where it has room.
  static page_engine::Frame PhotoPage(int photo, int width, int height, page_engine::Frame recycled = {});
  // The photographs chosen ahead for the next change, and the primary's they were chosen beside.
  struct NextChange {
    std::optional<int> primaryPhoto;
    std::vector<int> photos;
  };
  // The chosen photographs still fit a change to `primaryPhoto` with these windows.
  bool StillFits(const NextChange& next, int primaryPhoto) const;
  std::vector<int> OnScreen() const;
  std::vector<MonitorSize> ScreenSizes() const;
  std::span<const page_engine::PhotoSize> PhotoSizes();
  // The photographs for `monitors` (ChooseFurtherPhotos with the wall's photographs and draws).
  std::vector<int> Choose(std::span<const int> alongside, std::span<const int> onScreen,
                          std::span<const MonitorSize> monitors);
  void Add(const MonitorArea& area);

  HWND saver_;
  std::vector<Screen> screens_;
  int primaryPhoto_ = -1;
  std::optional<NextChange> next_;
  std::vector<page_engine::PhotoSize> photoSizes_;  // of every photograph, by index ({0, 0}: unreadable)
  bool paused_ = false;
  int frameCap_ = 0;
  page_engine::SeededStream random_;
};

}  // namespace slideshow
