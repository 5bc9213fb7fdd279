#pragma once
// The window control that plays the embedded browser: a child window showing the pages of the
// page engine and animating the exit transition of the page it leaves.
//
// Like a browser's view, the page's origin lies 2 pixels inside the control's top-left corner,
// and the page is laid out for the control's size less a 2-pixel border on each side and less the
// room of a vertical and a horizontal scroll bar. The control draws no scroll bars; the room is
// black. While a transition runs, a timer brings one frame for each refresh of the display (the
// frame times from the performance counter), drawn straight into the back buffer where the
// pattern changed it and presented only there; when nothing moves, nothing is redrawn.
// Everything runs on the creating thread but the drawing of a page announced ahead, which has a
// thread of its own (PrepareNavigation), and the bands of large frames, which the workers of a
// pool shared by the views draw (the window gets them on the creating thread).
//
// The view itself is the window, the navigation and relayout, and the drawing ahead; the
// FramePresenter brings frames to the window (back buffer, invalidation, banded blits) and the
// FrameScheduler says when they are due (timer, timer resolution, pacer, lead, refresh rate).
#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "page_engine/page/exit_transition.h"
#include "page_engine/playback/transition_player.h"
#include "page_engine/render/page_ahead.h"
#include "page_engine/threads/band_pool.h"
#include "page_engine/web_browser.h"
#include "page_engine/win/file_stamp.h"
#include "page_engine/win/frame_presenter.h"
#include "page_engine/win/frame_scheduler.h"
#include "ui/window.h"

namespace page_engine {

class PageView : public WebBrowser, private ui::Window {
 public:
  // Seconds on a monotonic clock; the performance counter unless a test passes its own.
  using Clock = std::function<double()>;

  // A visible child of `parent` at the given place (parent client coordinates). Throws
  // std::runtime_error when the window cannot be created.
  PageView(HWND parent, int left, int top, int width, int height, Clock clock = {});
  ~PageView() override;

  using ui::Window::Handle;

  // Reads and lays out the page now (its file may be rewritten later) and starts the exit
  // transition of the page on screen. A page file that cannot be read shows as a plain page, as
  // in a browser. Throws std::runtime_error once the window is gone.
  void Navigate(const std::string& path) override;

  void Refresh() override;

  // The folder the show writes its own files to: a photo in UNC or \\?\ form is shown when it lies
  // there (see LocalImagePath). Until it is set, such photos are refused.
  void SetOwnFilesFolder(std::string folder) { ownFilesFolder_ = std::move(folder); }

  // Shows a page drawn elsewhere, with no file behind it (its size is the viewport's), playing
  // `transition`, which another view started: both then show the same pattern at the same moment.
  void ShowFrame(Frame page, const TransitionPlayer::Transition& transition);
  // The page on screen drawn afresh (for a new viewport, say): shown at once.
  void ReplaceFrame(Frame page);
  // A frame no longer shown, for the next page given to ShowFrame to be drawn in its memory (see
  // TransitionPlayer::TakeSpareFrame); empty when there is none.
  Frame TakeSpareFrame() { return player_.TakeSpareFrame(); }

  TransitionPlayer::Transition LastTransition() const override { return player_.LastTransition(); }

  // Draws the page the show navigates to next ahead, on a thread of its own, once no transition
  // runs: in the memory of the frame the last transition left, so no transition frame waits for it
  // and the memory a transition needs is not exceeded. Navigate then shows it at once when its page
  // and photo files hold exactly `pageText` and `photo`.
  void PrepareNavigation(std::string pageText, std::vector<uint8_t> photo) override;
  // The same for a page given to ShowFrame: `drawing` makes it, TakePrepared hands it over.
  void DrawAhead(PageAhead::Drawing drawing);
  // The page drawn ahead (waited for when still being drawn), or nullopt; see PageAhead::Take.
  std::optional<PreparedPage> TakePrepared() { return ahead_.Take(); }
  // Whether the page of the latest navigation came drawn ahead (for measurements and tests).
  bool PageWasDrawnAhead() const { return pageDrawnAhead_; }

  // While nobody can see the view: no frame is composed, presented or drawn ahead, and the
  // scheduler rests (see FrameScheduler::SetPaused, FramePresenter::SetPaused). A transition running
  // ends at its page, unseen; a navigation keeps only its page's exit transition, which the first
  // navigation after the pause plays from the frame on screen: nothing is caught up and nothing
  // starts half-way. Afterwards the view is painted again as it stands, laid out afresh if its
  // size changed meanwhile.
  void SetPaused(bool paused) override;
  bool Paused() const { return scheduler_.Paused(); }
  // Transition frames at most this many a second (0: one each refresh), on the refresh grid; a
  // transition running takes it up at its next frame.
  void SetFrameCap(int framesPerSecond) override;

  bool Visible() const override;
  void SetVisible(bool visible) override;

  // A new size lays out the current page afresh for the new viewport, as long as its file is
  // still the one read at navigation; otherwise the page stays as it was laid out.
  void SetBounds(int left, int top, int width, int height) override;
  int Left() const override { return ui::Window::Left(); }
  int Top() const override { return ui::Window::Top(); }
  int Width() const override { return ui::Window::Width(); }
  int Height() const override { return ui::Window::Height(); }

  int ViewportWidth() const;
  int ViewportHeight() const;

  // Whether a transition is running (and the frame timer with it).
  bool Animating() const;

  // The back buffer, holding the frame on screen: the whole control, the page at (2, 2).
  Frame BackBufferSnapshot() { return presenter_.Snapshot(); }

  // The compositor's timing the frames of a transition follow (see FrameScheduler).
  void SetCompositorClock(std::unique_ptr<CompositorClock> compositor) {
    scheduler_.SetCompositorClock(std::move(compositor));
  }
  // Whether the frames of the transition running or last run followed the compositor's blanks.
  bool FramesOnCompositorBlanks() const { return scheduler_.OnCompositorBlanks(); }

  // Called each time the window shows the frame of a new clock reading, with that reading: once
  // it is painted, or at once when it equals the frame on screen.
  void SetFrameListener(std::function<void(double)> listener) { presenter_.SetFrameListener(std::move(listener)); }

 private:
  static constexpr int kPageInset = FramePresenter::kPageInset;
  static constexpr UINT kFrameShownMessage = WM_APP;    // a frame that needed no painting is shown
  static constexpr UINT kFrameDueMessage = WM_APP + 1;  // from the frame timer
  // The page asked to be drawn ahead starts this long after the view last moved: by then the
  // transitions that ended with it on other monitors have shown their last frames, which the
  // drawing's decode would otherwise delay.
  static constexpr UINT_PTR kDrawAheadTimer = 1;
  static constexpr UINT kDrawAheadDelayMs = 250;
  // A frame the view's thread would draw in more than this share of a refresh (split between the
  // views of the process, which share its thread) is shared with the pool's workers: the rest of
  // the refresh is the window system's.
  static constexpr double kOneThreadShareOfRefresh = 0.5;
  static inline std::atomic<int> liveViews_{0};

  void OnMessage(ui::Message& message) override;
  void OnSize();
  void OnFrameDue();
  // The player's frame at `now` presented at once, and the frames after it timed afresh: after a
  // navigation, a page shown or replaced, a new size.
  void PresentNow(double now);
  // The time the view's thread may spend alone on a large frame (see TransitionPlayer::SetFrameBudget).
  double OneThreadFrameBudget();
  // The pool for a photo decoded while the view waits for it (at navigation, refresh, relayout).
  PhotoThreads ThreadsNow() const;
  // Runs the frame timer while a transition runs, due at the next frame; `restartPacing` when a
  // frame was just shown outside the timer's beat.
  void UpdateFrameTimer(double now, bool restartPacing);
  // Starts the page asked to be drawn ahead, a moment from now, when no transition runs then.
  void ScheduleDrawingAhead();
  void StartDrawingAhead(double now);

  Clock clock_;
  // The workers drawing large frames and decoding large photos (at navigation and ahead of it),
  // shared with the other views; kept while the view lives.
  std::shared_ptr<BandPool> pool_;
  TransitionPlayer player_;
  FramePresenter presenter_;
  FrameScheduler scheduler_;
  std::string ownFilesFolder_;
  std::string pagePath_;                // the page on screen, laid out again on a resize
  std::optional<FileStamp> pageStamp_;  // its file as it was at navigation
  ExitTransition pageExit_;             // the exit transition of the page on screen
  bool pageDrawnAhead_ = false;
  int layoutWidth_ = 0;                 // the viewport the page on screen was laid out for
  int layoutHeight_ = 0;
  // Last: gone (waited for) before anything else of the view.
  PageAhead ahead_;
};

}  // namespace page_engine
