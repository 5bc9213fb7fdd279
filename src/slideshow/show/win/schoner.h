#pragma once
// The slideshow window: full screen and on top in saver mode, a child of the display settings'
// preview window in preview mode. It owns the slide cycle, its 100 ms timer and the browser that
// shows the pages, watches the user's input in saver mode, and ends the run through StopSaver.
#include <windows.h>

#include <functional>
#include <memory>
#include <optional>

#include "page_engine/photo/jpeg_recoding.h"
#include "page_engine/web_browser.h"
#include "presence/presence_policy.h"
#include "presence/win/presence_watch.h"
#include "slideshow/monitors/win/monitor_wall.h"
#include "slideshow/run_guard/win/run_guard.h"
#include "slideshow/show/slide_cycle.h"
#include "slideshow/show/win/platform_slide_host.h"
#include "ui/form.h"
#include "ui/timer.h"

namespace slideshow {

// Makes the browser control as a child of the slideshow window.
using BrowserFactory = std::function<std::unique_ptr<page_engine::WebBrowser>(HWND parent)>;

class TSchoner : public ui::Form, public PlatformSlideHost {
 public:
  static constexpr UINT kTimerInterval = 100;
  static constexpr int kMinimumBrowserWidth = 700;

  explicit TSchoner(BrowserFactory makeBrowser);
  ~TSchoner() override;

  // Ends the run: the system learns the saver stopped, the timer stops, the browser settings are put
  // back, the temporary files go and the quit message is posted. Later calls find nothing left to do.
  void StopSaver();
  bool Stopped() const { return stopped_; }

  // SlideHost: the window's current size.
  int WindowWidth() const override { return Width(); }
  int WindowHeight() const override { return Height(); }
  // The windows of the further monitors change along with the slide.
  void SlideShown(int photo) override;
  // ... and draw their next pages ahead.
  void SlideAhead(std::optional<int> photo) override;

  // SlideHost: every temporary name is written into the run record before a file gets it.
  std::string MakeTempFileName(const std::string& extension) override;

  // For the tests: the pieces the window owns.
  page_engine::WebBrowser* Browser() const { return WebBrowser1.get(); }
  const SlideCycle* Cycle() const { return cycle_ ? &*cycle_ : nullptr; }
  const ui::Timer& SlideTimer() const { return Timer1; }
  const RunRecordKeeper& RunRecordOfThisRun() const { return runGuard_.Keeper(); }
  const MonitorWall* Wall() const { return wall_.get(); }
  // What the views do now: rest while nobody can see them, or a frame cap (see PresencePolicy).
  const presence::Drawing& CurrentDrawing() const { return drawing_; }

 protected:
  void CreateParams(ui::CreateParams& params) override;
  void FormCreate() override;
  void FormActivate() override;
  void FormClose() override;
  void FormEndSession() override;
  void FormKeyDown(WORD key) override;
  bool HandleMessage(ui::Message& message) override;

 private:
  // The input watch (schoner_input_watch.cpp): acts in saver mode only.
  void SaverWndProc(ui::Message& message);
  void TryToClose();
  void InstallInputWatch();
  // Mouse travel beyond the threshold: a monitor layout that changes moves the pointer too (onto a
  // monitor that remains, off one whose mode shrank), and the system may tell of the new layout a
  // moment after the move. So travel ends the run once kTravelCheckMs have shown no layout change
  // around it; a move the layout made sets the watch's origin anew instead.
  void MouseTravelled();
  void CheckTravel();
  // Whether the layout changed (looked at now) after, or a moment before, the pointer moved at
  // `movedAt`; if so, the origin is set anew.
  bool PointerMovedByLayoutChange(ULONGLONG movedAt);
  // Whether activation moving to `window` stays within the saver's own windows.
  bool IsOwnWindow(HWND window) const;
  // In saver mode every further monitor gets a window of its own.
  void CoverFurtherMonitors();
  // Saver mode, once the show has started: the window covers the main monitor of the layout now,
  // the further monitors' windows the others.
  void FollowMonitorLayout();
  // Every view of the run rests or plays as `drawing` says.
  void ApplyDrawing(const presence::Drawing& drawing);
  void CoverMainMonitor();

  void Timer1Timer();
  void LoadSettings();
  void PlaceBrowser();

  BrowserFactory makeBrowser_;
  std::unique_ptr<page_engine::WebBrowser> WebBrowser1;
  std::optional<SlideCycle> cycle_;    // made once the browser exists
  std::unique_ptr<MonitorWall> wall_;  // saver mode: the windows of the further monitors
  std::vector<MonitorArea> monitors_;  // the layout they were made for
  bool followingLayout_ = false;       // from the show's start on, in saver mode
  // When the layout last changed (GetTickCount64), 0 before; the pointer moves for this long after.
  static constexpr ULONGLONG kLayoutSettleMs = 1000;
  static constexpr UINT_PTR kTravelTimer = 0x7A;
  static constexpr UINT kTravelCheckMs = 400;
  ULONGLONG layoutChangedAt_ = 0;
  bool travelPending_ = false;  // travel seen, its check due with kTravelTimer
  ULONGLONG travelledAt_ = 0;
  // Saver mode: the progressive photographs recoded while the black start page shows.
  std::optional<page_engine::PhotoRecodingAhead> recodingAhead_;
  // Displays, session and power saver as the system reports them, for this window; the show as
  // without it when the system tells nothing.
  std::optional<presence::PresenceWatch> presence_;
  presence::Drawing drawing_;
  ui::Timer Timer1;
  ui::WindowProcedure FOldWndProc;
  // The user's settings, changed while the show runs and given back at its end.
  RunGuard runGuard_;
  bool stopped_ = false;
};

}  // namespace slideshow
