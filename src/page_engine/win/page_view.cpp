#include "page_engine/win/page_view.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "page_engine/render/page_loader.h"
#include "page_engine/win/performance_clock.h"

namespace page_engine {

namespace {

// No background brush: the back buffer covers all.
const ui::WindowClass kPageViewClass{"DuskmeadowPageView", 0, IDC_ARROW};

uint32_t SeedFromClock() { return uint32_t(uint64_t(PerformanceSeconds() * 1e9)); }

}  // namespace

PageView::PageView(HWND parent, int left, int top, int width, int height, Clock clock)
    : clock_(clock ? clock : Clock(PerformanceSeconds)),
      pool_(SharedBandPool()),
      player_(SeedFromClock()),
      presenter_(*this, player_, kFrameShownMessage),
      scheduler_(*this, kFrameDueMessage, !clock) {
  // Bound from WM_NCCREATE on, so the first WM_SIZE already finds the control.
  Create(kPageViewClass, {.style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                          .x = left,
                          .y = top,
                          .width = std::max(width, 0),
                          .height = std::max(height, 0),
                          .parent = parent});
  player_.SetBandPool(pool_.get());
  scheduler_.Prepare();
  ++liveViews_;  // last: a view whose making threw is no view
}

// Gone before the frames and the timer resolution it paints and times with.
PageView::~PageView() {
  --liveViews_;
  Destroy();
}

PhotoThreads PageView::ThreadsNow() const { return PhotoThreads{pool_.get(), BandPool::Urgency::Now}; }

double PageView::OneThreadFrameBudget() {
  // The views of the process share its thread: each gets its part of the share.
  return kOneThreadShareOfRefresh * scheduler_.RefreshPeriod() / std::max(1, liveViews_.load());
}

void PageView::OnMessage(ui::Message& message) {
  switch (message.msg) {
    case WM_SIZE:
      scheduler_.DisplayMayHaveChanged();  // perhaps on another monitor now
      OnSize();
      return;
    case WM_MOVE:
      scheduler_.DisplayMayHaveChanged();
      break;
    case kFrameDueMessage:
      if (scheduler_.IsCurrent(message.wParam)) OnFrameDue();
      return;
    case WM_PAINT:
      presenter_.Paint();
      return;
    case WM_TIMER:
      if (message.wParam == kDrawAheadTimer) {
        KillTimer(Handle(), kDrawAheadTimer);
        StartDrawingAhead(clock_());
        return;
      }
      break;
    case kFrameShownMessage:
      presenter_.FrameShownPosted();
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
      scheduler_.WindowGone();
      break;
    default:
      break;
  }
  message.result = CallDefault(message);
}

void PageView::Navigate(const std::string& path) {
  if (!Handle()) throw std::runtime_error("The page view window no longer exists");
  if (Paused()) {
    // Nothing decoded nor drawn: the frame on screen stays, and leaves by this page's transition.
    pageExit_ = ReadPageExit(path);
    pageDrawnAhead_ = false;
    pageStamp_.reset();  // the frame on screen is not this file's page: never laid out from it
    return;
  }
  const int width = ViewportWidth();
  const int height = ViewportHeight();
  std::optional<FileStamp> stamp = ReadFileStamp(path);
  RenderedPage page = LoadPage(path, width, height, ownFilesFolder_, player_.TakeSpareFrame(), ahead_.Take(),
                               ThreadsNow());
  // The transition starts with its first frame, after the page has been laid out.
  const double now = clock_();
  player_.ShowPage(std::move(page.frame), pageExit_, now);
  scheduler_.TransitionStarted();
  pageExit_ = page.exit;
  pageDrawnAhead_ = page.drawnAhead;
  pagePath_ = path;
  pageStamp_ = stamp;
  layoutWidth_ = width;
  layoutHeight_ = height;
  PresentNow(now);
}

void PageView::PresentNow(double now) {
  player_.SetFrameBudget(OneThreadFrameBudget());
  presenter_.Present(now);
  UpdateFrameTimer(now, true);
}

void PageView::Refresh() {
  if (!Handle() || pagePath_.empty()) return;
  const int width = ViewportWidth();
  const int height = ViewportHeight();
  std::optional<FileStamp> stamp = ReadFileStamp(pagePath_);
  RenderedPage page = LoadPage(pagePath_, width, height, ownFilesFolder_, {}, std::nullopt,
                               ThreadsNow());
  player_.ReplacePage(std::move(page.frame));
  pageExit_ = page.exit;
  pageStamp_ = stamp;
  layoutWidth_ = width;
  layoutHeight_ = height;
  PresentNow(clock_());
}

void PageView::PrepareNavigation(std::string pageText, std::vector<uint8_t> photo) {
  DrawAhead([text = std::move(pageText), photo = std::move(photo), folder = ownFilesFolder_, pool = pool_](
                Frame recycled, int width, int height) mutable {
    return PreparePage(text, std::move(photo), width, height, folder, std::move(recycled),
                       PhotoThreads{pool.get(), BandPool::Urgency::Ahead});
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
  if (!ahead_.Asked() || Paused()) return;
  if (!Handle() || !SetTimer(Handle(), kDrawAheadTimer, kDrawAheadDelayMs, nullptr)) ahead_.Take();
}

void PageView::StartDrawingAhead(double now) {
  // A transition's end starts it, or the pause's.
  if (!ahead_.Asked() || ahead_.Started() || Paused() || player_.Animating(now)) return;
  ahead_.Start(player_.TakeSpareFrame(), ViewportWidth(), ViewportHeight());
}

void PageView::ShowFrame(Frame page, const TransitionPlayer::Transition& transition) {
  if (!Handle()) throw std::runtime_error("The page view window no longer exists");
  if (Paused()) {
    ReplaceFrame(std::move(page));  // no transition nobody would see
    pageExit_ = ExitTransition{};
    pagePath_.clear();
    pageStamp_.reset();
    return;
  }
  // The chosen transition, stated so that this player picks exactly it again.
  const ExitTransition leaving{transition.kind, transition.duration, transition.pattern};
  player_.ShowPage(std::move(page), leaving, transition.start);
  pageExit_ = ExitTransition{};
  pagePath_.clear();
  pageStamp_.reset();
  layoutWidth_ = ViewportWidth();
  layoutHeight_ = ViewportHeight();
  PresentNow(clock_());
}

void PageView::ReplaceFrame(Frame page) {
  if (!Handle()) return;
  player_.ReplacePage(std::move(page));
  layoutWidth_ = ViewportWidth();
  layoutHeight_ = ViewportHeight();
  PresentNow(clock_());
}

void PageView::SetPaused(bool paused) {
  if (paused == Paused()) return;
  scheduler_.SetPaused(paused);
  presenter_.SetPaused(paused);
  if (!Handle()) return;
  if (paused) {
    KillTimer(Handle(), kDrawAheadTimer);
    UpdateFrameTimer(clock_(), false);  // a transition under way ends at its page, unseen
    return;
  }
  OnSize();  // laid out afresh for a size that changed meanwhile, and presented whole
}

void PageView::SetFrameCap(int framesPerSecond) {
  scheduler_.SetFrameCap(framesPerSecond);
  if (scheduler_.Timing()) UpdateFrameTimer(clock_(), true);  // from the next frame on
}

bool PageView::Visible() const { return Handle() && (GetWindowLongPtrA(Handle(), GWL_STYLE) & WS_VISIBLE) != 0; }

void PageView::SetVisible(bool visible) {
  if (Handle()) ShowWindow(Handle(), visible ? SW_SHOWNA : SW_HIDE);
}

void PageView::SetBounds(int left, int top, int width, int height) {
  if (Handle()) MoveWindow(Handle(), left, top, std::max(width, 0), std::max(height, 0), TRUE);
}

int PageView::ViewportWidth() const { return std::max(1, Width() - 2 * kPageInset - GetSystemMetrics(SM_CXVSCROLL)); }

int PageView::ViewportHeight() const { return std::max(1, Height() - 2 * kPageInset - GetSystemMetrics(SM_CYHSCROLL)); }

bool PageView::Animating() const { return scheduler_.Timing() && player_.Animating(clock_()); }

void PageView::OnSize() {
  RECT client{};
  GetClientRect(Handle(), &client);
  const double now = clock_();
  if (!presenter_.Resize(client.right, client.bottom)) return;
  if (Paused()) return;  // laid out and drawn when the pause ends
  const int width = ViewportWidth();
  const int height = ViewportHeight();
  if (!pagePath_.empty() && (width != layoutWidth_ || height != layoutHeight_)) {
    // Once the show has rewritten or removed the page file, reading it again would show another
    // page: the page then stays as laid out before, cut off or bordered with black.
    bool laidOut = false;
    if (pageStamp_ && ReadFileStamp(pagePath_) == pageStamp_) {
      try {
        RenderedPage page = LoadPage(pagePath_, width, height, ownFilesFolder_, {}, std::nullopt,
                                     ThreadsNow());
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
  PresentNow(now);
}

void PageView::OnFrameDue() {
  if (!scheduler_.BeginFrame(player_.LastTransitionChangesAllItsArea())) {
    UpdateFrameTimer(clock_(), false);  // early: due a little later
    return;
  }
  const double now = scheduler_.FrameMoment(clock_());
  player_.SetFrameBudget(OneThreadFrameBudget());
  try {
    presenter_.Present(now);
  } catch (const std::exception&) {
    // Out of memory for a transition frame: cut to the page rather than freeze half-way.
    player_.EndTransition();
    presenter_.Present(now);
  }
  presenter_.Flush();
  scheduler_.EndFrame(player_.LastTransitionChangesAllItsArea());
  UpdateFrameTimer(now, false);
}

void PageView::UpdateFrameTimer(double now, bool restartPacing) {
  if (!Handle() || !player_.Animating(now)) {
    scheduler_.Stop();
    ScheduleDrawingAhead();
    return;
  }
  if (!scheduler_.Schedule(now - player_.LastTransition().start, restartPacing,
                           player_.LastTransitionChangesAllItsArea())) {
    // Without frames the transition would hang where it is: show the page at once.
    player_.EndTransition();
    presenter_.Present(now);
  }
}

}  // namespace page_engine
