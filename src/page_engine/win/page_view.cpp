#include "page_engine/win/page_view.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "page_engine/render/page_loader.h"
#include "page_engine/win/display_refresh.h"
#include "page_engine/win/performance_clock.h"
#include "page_engine/win/pixel_blit.h"
#include "ui/win_handles.h"

namespace page_engine {

namespace {

// No background brush: the back buffer covers all.
const ui::WindowClass kPageViewClass{"DuskmeadowPageView", 0, IDC_ARROW};

uint32_t SeedFromClock() { return uint32_t(uint64_t(PerformanceSeconds() * 1e9)); }

}  // namespace

PageView::PageView(HWND parent, int left, int top, int width, int height, Clock clock)
    : onPerformanceClock_(!clock),
      clock_(clock ? std::move(clock) : Clock(PerformanceSeconds)),
      player_(SeedFromClock()) {
  // Bound from WM_NCCREATE on, so the first WM_SIZE already finds the control.
  Create(kPageViewClass, {.style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                          .x = left,
                          .y = top,
                          .width = std::max(width, 0),
                          .height = std::max(height, 0),
                          .parent = parent});
  try {
    frameTimer_.emplace(Handle(), kFrameDueMessage);
  } catch (const std::exception&) {
    // Asked for again when the first transition needs it, and dealt with there.
  }
}

// Gone before the frames and the timer resolution it paints and times with.
PageView::~PageView() { Destroy(); }

void PageView::OnMessage(ui::Message& message) {
  switch (message.msg) {
    case WM_SIZE:
      refreshHz_.reset();  // perhaps on another monitor now; read again once the view is idle
      OnSize();
      return;
    case WM_MOVE:
      refreshHz_.reset();
      break;
    case kFrameDueMessage:
      if (TimingFrames() && frameTimer_->Current(message.wParam)) OnFrameDue();
      return;
    case WM_PAINT:
      OnPaint();
      return;
    case WM_TIMER:
      if (message.wParam == kDrawAheadTimer) {
        KillTimer(Handle(), kDrawAheadTimer);
        StartDrawingAhead(clock_());
        return;
      }
      break;
    case kFrameShownMessage:
      shownPosted_ = false;
      if (!GetUpdateRect(Handle(), nullptr, FALSE)) ReportFrameShown();  // else the paint reports it
      return;
    case WM_ERASEBKGND:
      message.result = 1;  // WM_PAINT covers every pixel
      return;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
      // Should the view ever hold the focus, its keys still belong to the window it sits in.
      if (HWND parent = GetParent(Handle())) {
        message.result = SendMessageA(parent, message.msg, message.wParam, message.lParam);
        return;
      }
      break;
    case WM_NCDESTROY:
      frameTimer_.reset();  // no frame is due for a window that is gone
      timerResolution_.reset();
      break;
    default:
      break;
  }
  message.result = CallDefault(message);
}

void PageView::Navigate(const std::string& path) {
  if (!Handle()) throw std::runtime_error("The page view window no longer exists");
  const int width = ViewportWidth();
  const int height = ViewportHeight();
  std::optional<FileStamp> stamp = ReadFileStamp(path);
  RenderedPage page = LoadPage(path, width, height, ownFilesFolder_, player_.TakeSpareFrame(), ahead_.Take());
  // The transition starts with its first frame, after the page has been laid out.
  const double now = clock_();
  player_.ShowPage(std::move(page.frame), pageExit_, now);
  lead_.Restart();
  pageExit_ = page.exit;
  pageDrawnAhead_ = page.drawnAhead;
  pagePath_ = path;
  pageStamp_ = stamp;
  layoutWidth_ = width;
  layoutHeight_ = height;
  PresentFrame(now);
  UpdateFrameTimer(now, true);
}

void PageView::PrepareNavigation(std::string pageText, std::vector<uint8_t> photo) {
  DrawAhead([text = std::move(pageText), photo = std::move(photo), folder = ownFilesFolder_](
                Frame recycled, int width, int height) mutable {
    return PreparePage(text, std::move(photo), width, height, folder, std::move(recycled));
  });
}

void PageView::DrawAhead(PageAhead::Drawing drawing) {
  ahead_.Ask([drawing = std::move(drawing)](Frame recycled, int width, int height) {
    // Seconds ahead of need: it must not take time from a frame being drawn.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
    return drawing(std::move(recycled), width, height);
  });
  // Started from the message loop, once the caller has placed the view: drawn for its final size.
  ScheduleDrawingAhead();
}

void PageView::ScheduleDrawingAhead() {
  if (!ahead_.Asked()) return;
  if (!Handle() || !SetTimer(Handle(), kDrawAheadTimer, kDrawAheadDelayMs, nullptr)) ahead_.Take();
}

void PageView::StartDrawingAhead(double now) {
  if (!ahead_.Asked() || ahead_.Started() || player_.Animating(now)) return;  // a transition's end starts it
  ahead_.Start(player_.TakeSpareFrame(), ViewportWidth(), ViewportHeight());
}

void PageView::ShowFrame(Frame page, const TransitionPlayer::Transition& transition) {
  if (!Handle()) throw std::runtime_error("The page view window no longer exists");
  // The chosen transition, stated so that this player picks exactly it again.
  const ExitTransition leaving{transition.kind, transition.duration, transition.pattern};
  player_.ShowPage(std::move(page), leaving, transition.start);
  pageExit_ = ExitTransition{};
  pagePath_.clear();
  pageStamp_.reset();
  layoutWidth_ = ViewportWidth();
  layoutHeight_ = ViewportHeight();
  const double now = clock_();
  PresentFrame(now);
  UpdateFrameTimer(now, true);
}

void PageView::ReplaceFrame(Frame page) {
  if (!Handle()) return;
  player_.ReplacePage(std::move(page));
  layoutWidth_ = ViewportWidth();
  layoutHeight_ = ViewportHeight();
  const double now = clock_();
  PresentFrame(now);
  UpdateFrameTimer(now, true);
}

bool PageView::Visible() const { return Handle() && (GetWindowLongPtrA(Handle(), GWL_STYLE) & WS_VISIBLE) != 0; }

void PageView::SetVisible(bool visible) {
  if (Handle()) ShowWindow(Handle(), visible ? SW_SHOWNA : SW_HIDE);
}

void PageView::SetBounds(int left, int top, int width, int height) {
  if (Handle()) MoveWindow(Handle(), left, top, std::max(width, 0), std::max(height, 0), TRUE);
}

int PageView::Left() const { return ui::BoundsInParent(Handle()).left; }
int PageView::Top() const { return ui::BoundsInParent(Handle()).top; }

int PageView::Width() const {
  const RECT bounds = ui::BoundsInParent(Handle());
  return bounds.right - bounds.left;
}

int PageView::Height() const {
  const RECT bounds = ui::BoundsInParent(Handle());
  return bounds.bottom - bounds.top;
}

int PageView::ViewportWidth() const { return std::max(1, Width() - 2 * kPageInset - GetSystemMetrics(SM_CXVSCROLL)); }

int PageView::ViewportHeight() const { return std::max(1, Height() - 2 * kPageInset - GetSystemMetrics(SM_CYHSCROLL)); }

bool PageView::Animating() const { return TimingFrames() && player_.Animating(clock_()); }

void PageView::OnSize() {
  RECT client{};
  GetClientRect(Handle(), &client);
  const double now = clock_();
  if (client.right != buffer_.Width() || client.bottom != buffer_.Height()) bufferHoldsPage_ = false;
  try {
    buffer_.Resize(client.right, client.bottom);
  } catch (const std::exception&) {
    buffer_.Resize(0, 0);  // nothing to paint from; the window keeps what it shows
    return;
  }
  const int width = ViewportWidth();
  const int height = ViewportHeight();
  if (!pagePath_.empty() && (width != layoutWidth_ || height != layoutHeight_)) {
    // Once the show has rewritten or removed the page file, reading it again would show another
    // page: the page then stays as laid out before, cut off or bordered with black.
    bool laidOut = false;
    if (pageStamp_ && ReadFileStamp(pagePath_) == pageStamp_) {
      try {
        RenderedPage page = LoadPage(pagePath_, width, height, ownFilesFolder_);
        player_.ReplacePage(std::move(page.frame));
        layoutWidth_ = width;
        layoutHeight_ = height;
        laidOut = true;
      } catch (const std::exception&) {
        // out of memory for the new size: as if the file had changed
      }
    }
    if (!laidOut) player_.EndTransition();
  }
  PresentFrame(now);
  UpdateFrameTimer(now, true);
}

void PageView::OnFrameDue() {
  const double woken = PerformanceSeconds();
  if (!pacer_.TakeFrame(woken + LeadSeconds())) {
    UpdateFrameTimer(clock_(), false);  // early: due a little later
    return;
  }
  const double now = FrameMoment();
  try {
    PresentFrame(now);
  } catch (const std::exception&) {
    // Out of memory for a transition frame: cut to the page rather than freeze half-way.
    player_.EndTransition();
    PresentFrame(now);
  }
  UpdateWindow(Handle());
  // Wine hands a window's pixels to the X server only when its thread idles (or 50 ms on), and
  // with views on several monitors the thread often goes on to another view's frame first: a
  // frame then reaches the screen a varying while late, or is overwritten unseen. Looking at
  // the input queue counts as idling there, so the frame goes out now; on Windows it only asks.
  GetInputState();
  // From the moment the view was to wake: a frame that waited for another view's counts that too.
  lead_.Took(PerformanceSeconds() - std::min(woken, wakeAt_), pacer_.Period(),
             player_.LastTransitionChangesAllItsArea());
  UpdateFrameTimer(now, false);
}

// A frame begun ahead of its beat is composed for the beat, when it reaches the screen: so the
// frames are one period apart in the transition's time whatever the jitter of their wake-ups. (A
// fade of three seconds at 85 Hz moves by one of its 256 steps a frame, and two frames woken a
// little closer than a period came out alike: a refresh without a change.) A late one is composed
// for when it is drawn. A clock of the caller's (a test's) is taken as it reads.
double PageView::FrameMoment() const {
  const double now = clock_();
  return onPerformanceClock_ ? std::max(now, pacer_.TakenMoment()) : now;
}

double PageView::LeadSeconds() const {
  return lead_.Seconds(pacer_.Period(), player_.LastTransitionChangesAllItsArea());
}

void PageView::OnPaint() {
  CatchUpBuffer();
  const ui::PaintDC paint(Handle());
  buffer_.Blit(paint.get(), paint.Area());  // clipped to what was invalidated
  ReportFrameShown();
}

void PageView::CatchUpBuffer() {
  if (player_.TargetHoldsFrame()) return;
  const Frame& page = player_.Page();
  if (std::optional<PixelSink> area = buffer_.Area(kPageInset, kPageInset, page.width, page.height)) {
    player_.CatchUp(*area);
  }
}

Frame PageView::BackBufferSnapshot() {
  CatchUpBuffer();
  return buffer_.Snapshot();
}

void PageView::PresentFrame(double now) {
  const Frame& page = player_.Page();
  std::optional<PixelSink> area = buffer_.Area(kPageInset, kPageInset, page.width, page.height);
  if (!area) {
    // The page was laid out for a larger window (its file changed since) or there is no buffer:
    // the frame drawn whole, cut off.
    bufferHoldsPage_ = false;
    if (buffer_.Width() > 0) buffer_.Draw(player_.FrameAt(now), kPageInset, kPageInset);
    InvalidateRect(Handle(), nullptr, FALSE);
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
  std::optional<ui::WindowDC> window;
  bool told = false, copied = true;
  TransitionPlayer::PartDrawn copyPart;
  if (!redrawAll) {
    copyPart = [&](const TransitionPlayer::DrawnPart& part) {
      told = true;
      if (!window) window.emplace(Handle());
      copied = copied && *window &&
               BlitPixels(window->get(), part.rect.left + kPageInset, part.rect.top + kPageInset,
                          part.rect.right - part.rect.left, part.rect.bottom - part.rect.top, part.pixels, part.stride);
    };
  }
  const std::vector<PixelRect> changes = player_.DrawFrameAt(now, *area, redrawAll, copyPart);
  bufferHoldsPage_ = true;
  drawnWidth_ = page.width;
  drawnHeight_ = page.height;
  if (redrawAll) {
    InvalidateRect(Handle(), nullptr, FALSE);
  } else if (!changes.empty() && !(told && copied)) {
    InvalidateChanges(changes);
  }
  FrameShown(now, redrawAll || (!changes.empty() && !(told && copied)));
}

void PageView::InvalidateChanges(const std::vector<PixelRect>& changes) {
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
    if (changed && InvalidateRgn(Handle(), changed.get(), FALSE)) return;
  }
  for (const RECT& rect : rects) InvalidateRect(Handle(), &rect, FALSE);
}

void PageView::FrameShown(double now, bool painting) {
  shownAt_ = now;
  if (painting || shownPosted_ || GetUpdateRect(Handle(), nullptr, FALSE)) return;  // a paint or a message reports it
  shownPosted_ = PostMessageA(Handle(), kFrameShownMessage, 0, 0) != 0;
}

void PageView::ReportFrameShown() {
  if (!shownAt_) return;
  const double shown = *shownAt_;
  shownAt_.reset();
  if (frameListener_) frameListener_(shown);
}

int PageView::RefreshHz() {
  if (!refreshHz_) refreshHz_ = DisplayRefreshRate(Handle());
  return *refreshHz_;
}

void PageView::UpdateFrameTimer(double now, bool restartPacing) {
  if (!Handle() || !player_.Animating(now)) {
    if (TimingFrames()) {
      frameTimer_->Disarm();
      timerResolution_.reset();
      refreshHz_.reset();  // the display's mode may change between transitions
    }
    if (Handle()) RefreshHz();  // read now, not as the next transition starts
    ScheduleDrawingAhead();
    return;
  }
  if (!TimingFrames()) {
    if (!frameTimer_) {
      try {
        frameTimer_.emplace(Handle(), kFrameDueMessage);
      } catch (const std::exception&) {
        // Without frames the transition would hang where it is: show the page at once.
        player_.EndTransition();
        PresentFrame(now);
        return;
      }
    }
    timerResolution_.emplace();  // so the timer keeps to the millisecond
    restartPacing = true;
  }
  if (restartPacing) {
    // On the grid that began with the transition: the views playing one transition on monitors of
    // one rate then have their frames due together, drawn in one go before the thread idles.
    const double shown = PerformanceSeconds();
    pacer_.Join(shown - (now - player_.LastTransition().start), RefreshHz(), shown);
  }
  // A frame message goes ahead of input in the queue: even when frames run late, the thread gets
  // a moment for its input between two of them.
  // Woken ahead of the frame's moment by as long as a frame takes, so that it reaches the window
  // on its beat rather than a frame's work later.
  const double armedAt = PerformanceSeconds();
  const double wait = std::max(kLeastFrameWait, pacer_.UntilNext(armedAt + LeadSeconds()));
  wakeAt_ = armedAt + wait;
  frameTimer_->Arm(wait);
}

}  // namespace page_engine
