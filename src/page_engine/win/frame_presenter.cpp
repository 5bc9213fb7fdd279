#include "page_engine/win/frame_presenter.h"

#include <climits>
#include <cstring>
#include <exception>

#include "page_engine/win/pixel_blit.h"
#include "ui/win_handles.h"

namespace page_engine {

FramePresenter::FramePresenter(const ui::Window& window, TransitionPlayer& player, UINT frameShownMessage)
    : window_(window), player_(player), frameShownMessage_(frameShownMessage) {}

bool FramePresenter::Resize(int width, int height) {
  if (width != buffer_.Width() || height != buffer_.Height()) bufferHoldsPage_ = false;
  try {
    buffer_.Resize(width, height);
  } catch (const std::exception&) {
    buffer_.Resize(0, 0);  // nothing to paint from; the window keeps what it shows
    return false;
  }
  return true;
}

void FramePresenter::Present(double now) {
  if (paused_) return;
  const HWND window = window_.Handle();
  const Frame& page = player_.Page();
  std::optional<PixelSink> area = buffer_.Area(kPageInset, kPageInset, page.width, page.height);
  if (!area) {
    // The page was laid out for a larger window (its file changed since) or there is no buffer:
    // the frame drawn whole, cut off.
    bufferHoldsPage_ = false;
    if (buffer_.Width() > 0) buffer_.Draw(player_.FrameAt(now), kPageInset, kPageInset);
    InvalidateRect(window, nullptr, FALSE);
    FrameShown(now, true);
    return;
  }
  const bool redrawAll = !bufferHoldsPage_ || page.width != drawnWidth_ || page.height != drawnHeight_;
  bufferHoldsPage_ = false;  // until the drawing below is complete
  if (redrawAll) buffer_.ClearOutside({kPageInset, kPageInset, kPageInset + page.width, kPageInset + page.height});
  // Each part of a large frame goes to the window as soon as it is drawn, while it is still in the
  // cache (a fade's straight from the player's band buffer): at 4K a frame is as large as the whole
  // cache, and blitting it once drawn would read it all back from memory. What is not passed on
  // so is painted as invalidated. The window's DC is taken only for a frame passed on.
  std::optional<ui::WindowDC> dc;
  bool told = false, copied = true;
  TransitionPlayer::PartDrawn copyPart;
  if (!redrawAll) {
    copyPart = [&](const TransitionPlayer::DrawnPart& part) {
      told = true;
      if (!dc) dc.emplace(window);
      copied = copied && *dc &&
               BlitPixels(dc->get(), part.rect.left + kPageInset, part.rect.top + kPageInset,
                          part.rect.right - part.rect.left, part.rect.bottom - part.rect.top, part.pixels, part.stride);
    };
  }
  const std::vector<PixelRect> changes = player_.DrawFrameAt(now, *area, redrawAll, copyPart);
  bufferHoldsPage_ = true;
  drawnWidth_ = page.width;
  drawnHeight_ = page.height;
  if (redrawAll) {
    InvalidateRect(window, nullptr, FALSE);
  } else if (!changes.empty() && !(told && copied)) {
    InvalidateChanges(changes);
  }
  FrameShown(now, redrawAll || (!changes.empty() && !(told && copied)));
}

void FramePresenter::Flush() {
  UpdateWindow(window_.Handle());
  // Wine hands a window's pixels to the X server only when its thread idles (or 50 ms on), and
  // with views on several monitors the thread often goes on to another view's frame first: a
  // frame then reaches the screen a varying while late, or is overwritten unseen. Looking at
  // the input queue counts as idling there, so the frame goes out now; on Windows it only asks.
  GetInputState();
}

void FramePresenter::Paint() {
  if (paused_) {
    ValidateRect(window_.Handle(), nullptr);  // painted again, all of it, when the pause ends
    return;
  }
  CatchUpBuffer();
  const ui::PaintDC paint(window_.Handle());
  buffer_.Blit(paint.get(), paint.Area());  // clipped to what was invalidated
  ReportFrameShown();
}

void FramePresenter::FrameShownPosted() {
  shownPosted_ = false;
  if (!GetUpdateRect(window_.Handle(), nullptr, FALSE)) ReportFrameShown();  // else the paint reports it
}

void FramePresenter::CatchUpBuffer() {
  if (paused_ || player_.TargetHoldsFrame()) return;
  const Frame& page = player_.Page();
  if (std::optional<PixelSink> area = buffer_.Area(kPageInset, kPageInset, page.width, page.height)) {
    player_.CatchUp(*area);
  }
}

void FramePresenter::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  bufferHoldsPage_ = false;  // drawn whole at the first frame after the pause
  if (!paused_ && window_.Handle()) InvalidateRect(window_.Handle(), nullptr, FALSE);
}

Frame FramePresenter::Snapshot() {
  CatchUpBuffer();
  return buffer_.Snapshot();
}

void FramePresenter::InvalidateChanges(const std::vector<PixelRect>& changes) {
  const HWND window = window_.Handle();
  std::vector<RECT> rects;
  rects.reserve(changes.size());
  RECT bounds{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
  for (const PixelRect& r : changes) {
    rects.push_back({r.left + kPageInset, r.top + kPageInset, r.right + kPageInset, r.bottom + kPageInset});
    UnionRect(&bounds, &bounds, &rects.back());
  }
  if (rects.size() > 1) {
    // One region for the frame: each invalidation is a call to the window system, and a circle's
    // ring is a hundred rectangles a frame.
    std::vector<uint8_t> data(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    auto* region = reinterpret_cast<RGNDATA*>(data.data());
    region->rdh = RGNDATAHEADER{sizeof(RGNDATAHEADER), RDH_RECTANGLES, DWORD(rects.size()),
                                DWORD(rects.size() * sizeof(RECT)), bounds};
    std::memcpy(region->Buffer, rects.data(), rects.size() * sizeof(RECT));
    const ui::UniqueRegion changed(ExtCreateRegion(nullptr, DWORD(data.size()), region));
    if (changed && InvalidateRgn(window, changed.get(), FALSE)) return;
  }
  for (const RECT& rect : rects) InvalidateRect(window, &rect, FALSE);
}

void FramePresenter::FrameShown(double now, bool painting) {
  const HWND window = window_.Handle();
  shownAt_ = now;
  if (painting || shownPosted_ || GetUpdateRect(window, nullptr, FALSE)) return;  // a paint or a message reports it
  shownPosted_ = PostMessageA(window, frameShownMessage_, 0, 0) != 0;
}

void FramePresenter::ReportFrameShown() {
  if (!shownAt_) return;
  const double shown = *shownAt_;
  shownAt_.reset();
  if (frameListener_) frameListener_(shown);
}

}  // namespace page_engine
