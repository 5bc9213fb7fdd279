#pragma once
// Brings the player's frames to the window: the back buffer the frames are drawn into, the page at
// (kPageInset, kPageInset) and black around it; what a frame changed invalidated and painted from
// there in WM_PAINT, or the parts of a large frame handed to the window band by band as they are
// drawn; and the listener told of each frame once it is shown. What is presented, and when, is
// the view's and the scheduler's: this only draws and blits.
#include <windows.h>

#include <functional>
#include <optional>
#include <vector>

#include "page_engine/frame.h"
#include "page_engine/playback/transition_player.h"
#include "page_engine/win/back_buffer.h"
#include "ui/window.h"

namespace page_engine {

class FramePresenter {
 public:
  // Like a browser's view, the page's origin lies this far inside the window's top-left corner.
  static constexpr int kPageInset = 2;

  // Presents `player`'s frames in `window`; `frameShownMessage` is posted to the window for a
  // frame that needed no painting, for the view to hand to FrameShownPosted.
  FramePresenter(const ui::Window& window, TransitionPlayer& player, UINT frameShownMessage);

  // A back buffer of the window's client size; false when there is no memory for it (then
  // nothing is painted from it and the window keeps what it shows).
  bool Resize(int width, int height);

  // Brings the back buffer to the frame at `now` and invalidates what changed.
  void Present(double now);
  // Hands the frame just presented to the screen now rather than when the thread next idles.
  void Flush();

  // WM_PAINT: the back buffer's invalidated part to the window.
  void Paint();
  // The message a frame that needed no painting posted has come.
  void FrameShownPosted();

  // The back buffer, holding the frame on screen: the whole window, the page at the inset.
  Frame Snapshot();

  // While nobody can see the window nothing is drawn nor blitted, and paints only validate; when
  // the pause ends the next Present draws the whole window afresh (what it showed may be gone).
  void SetPaused(bool paused);

  // Called each time the window shows the frame of a new clock reading, with that reading: once
  // it is painted, or at once when it equals the frame on screen.
  void SetFrameListener(std::function<void(double)> listener) { frameListener_ = std::move(listener); }

 private:
  // Draws into the back buffer the frame that went to the window past it (see DrawFrameAt).
  void CatchUpBuffer();
  void InvalidateChanges(const std::vector<PixelRect>& changes);
  void FrameShown(double now, bool painting);
  void ReportFrameShown();

  const ui::Window& window_;
  TransitionPlayer& player_;
  UINT frameShownMessage_;
  BackBuffer buffer_;
  bool bufferHoldsPage_ = false;  // the back buffer holds what the player drew last, and black around it
  int drawnWidth_ = 0;            // the size of the page drawn there
  int drawnHeight_ = 0;
  std::optional<double> shownAt_;  // a frame shown that the listener has not heard of yet
  bool shownPosted_ = false;
  bool paused_ = false;
  std::function<void(double)> frameListener_;
};

}  // namespace page_engine
