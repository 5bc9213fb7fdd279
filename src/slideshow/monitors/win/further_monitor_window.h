#pragma once
// The window of the running saver on a monitor other than the primary one: borderless, top-most,
// covering exactly that monitor, black, with a page view showing that monitor's photograph. It
// never takes the activation from the slideshow window, and what the user does on it (keys,
// buttons, mouse travel, another program becoming active) goes to the slideshow window's input watch.
#include <windows.h>

#include <memory>
#include <optional>

#include "page_engine/frame.h"
#include "page_engine/playback/transition_player.h"
#include "page_engine/win/page_view.h"
#include "slideshow/monitors/further_monitors.h"
#include "ui/window.h"

namespace slideshow {

class FurtherMonitorWindow : public ui::Window {
 public:
  // Shown at once over `area`, black, owned by the slideshow window `saver`. Throws ui::UiError when
  // the window cannot be made.
  FurtherMonitorWindow(HWND saver, const MonitorArea& area);
  ~FurtherMonitorWindow() override;

  const MonitorArea& Area() const { return area_; }
  // The size of the page shown: the monitor's.
  int PageWidth() const { return area_.Width(); }
  int PageHeight() const { return area_.Height(); }

  // Whether the window lies exactly on its area.
  bool CoversItsArea() const;
  // Covers `area` instead; the page on screen stays until the caller draws it for the new size.
  void MoveTo(const MonitorArea& area);
  void Hide();

  // A page of the monitor's size arriving with `transition` (the one the slideshow's view started).
  void ShowPage(page_engine::Frame page, const page_engine::TransitionPlayer::Transition& transition);
  // The page on screen drawn afresh: shown at once.
  void ReplacePage(page_engine::Frame page);
  // A frame no longer shown, to draw the next page in.
  page_engine::Frame TakeSpareFrame() { return view_->TakeSpareFrame(); }
  // The next page, drawn ahead once no transition runs (see PageView::DrawAhead), and taken.
  void DrawAhead(page_engine::PageAhead::Drawing drawing) { view_->DrawAhead(std::move(drawing)); }
  std::optional<page_engine::PreparedPage> TakePrepared() { return view_->TakePrepared(); }
  // See PageView::SetPaused and SetFrameCap.
  void SetPaused(bool paused) { view_->SetPaused(paused); }
  void SetFrameCap(int framesPerSecond) { view_->SetFrameCap(framesPerSecond); }

 private:
  void OnMessage(ui::Message& message) override;
  void PlaceView();

  HWND saver_;
  MonitorArea area_;
  std::unique_ptr<page_engine::PageView> view_;
};

}  // namespace slideshow
