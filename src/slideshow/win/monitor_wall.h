#pragma once
// The saver's windows on the monitors besides the primary one: one each, following the monitor
// layout, each showing a photograph of its own and changing it together with the slideshow window,
// with the same transition at the same moment. The photographs come straight from the program's
// resources into the page engine: nothing is written to disk.
#include <windows.h>

#include <memory>
#include <vector>

#include "page_engine/frame.h"
#include "page_engine/transition_player.h"
#include "page_engine/transition_shuffle.h"
#include "slideshow/further_monitors.h"
#include "slideshow/win/further_monitor_window.h"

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
  // The monitors have changed: windows move to the monitors that remain, new monitors get a window
  // (showing a photograph at once once the show has one), windows of monitors that are gone go.
  void FollowLayout(const std::vector<MonitorArea>& monitors);
  void Hide();

  bool Owns(HWND window) const;
  size_t Count() const { return screens_.size(); }

 private:
  struct Screen {
    std::unique_ptr<FurtherMonitorWindow> window;
    int photo = -1;  // -1: black
  };
  // Drawn in the memory of `recycled` where it has room.
  page_engine::Frame PhotoPage(int photo, int width, int height, page_engine::Frame recycled = {}) const;
  std::vector<int> OnScreen() const;
  void Add(const MonitorArea& area);

  HWND saver_;
  std::vector<Screen> screens_;
  int primaryPhoto_ = -1;
  page_engine::SeededStream random_;
};

}  // namespace slideshow
