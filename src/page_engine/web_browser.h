#pragma once
// What the slideshow needs of its browser control: navigation to a local page file,
// visibility and placement. The page engine's window control implements it; tests use fakes.
#include <cstdint>
#include <string>
#include <vector>

#include "page_engine/playback/transition_player.h"

namespace page_engine {

class WebBrowser {
 public:
  virtual ~WebBrowser() = default;

  // Shows the page stored in the file at `path` (a plain local path), playing the exit
  // transition of the page being left. Throws std::runtime_error when the navigation is refused.
  virtual void Navigate(const std::string& path) = 0;

  // Reads the page on screen again from its file, which the show has rewritten (for a window of
  // another size, say), and shows it at once laid out for the viewport: no transition starts, one
  // running goes on towards the page read. Nothing happens while no page file is on screen.
  virtual void Refresh() = 0;

  // A hint: the page the show is likely to navigate to next, and the bytes of the photo file it
  // names by then. A control may draw it ahead; the navigation still shows what the files hold.
  virtual void PrepareNavigation(std::string pageText, std::vector<uint8_t> photo) {
    (void)pageText;
    (void)photo;
  }

  // The transition the latest navigation started (kind None for a cut), for views that play the
  // same one alongside.
  virtual TransitionPlayer::Transition LastTransition() const { return {}; }

  // Nobody can see the control (the displays are off, the session locked): until told otherwise
  // it draws nothing at all, and the navigations meanwhile wait for the next one after it.
  virtual void SetPaused(bool paused) { (void)paused; }
  // At most this many transition frames a second (0: one each refresh of the display).
  virtual void SetFrameCap(int framesPerSecond) { (void)framesPerSecond; }

  virtual bool Visible() const = 0;
  virtual void SetVisible(bool visible) = 0;

  // Placement in the parent's client coordinates. The page's origin lies 2 pixels inside the
  // control's top-left corner (where a browser's border would end).
  virtual void SetBounds(int left, int top, int width, int height) = 0;
  virtual int Left() const = 0;
  virtual int Top() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // The control draws no border of its own, so its client width is its width.
  virtual int ClientWidth() const { return Width(); }
  virtual void SetClientWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
};

}  // namespace page_engine
