#include "slideshow/show/win/schoner.h"

#include <exception>

#include "resource_ids.h"
#include "saver_host/run_values.h"
#include "saver_host/win/host_services.h"
#include "saver_host/win/host_window.h"
#include "settings/win/settings_store.h"
#include "ui/application.h"
#include "ui/resource_stream.h"

namespace slideshow {
namespace {

using saver_host::RunMode;
using ui::RunReported;

}  // namespace

TSchoner::TSchoner(BrowserFactory makeBrowser)
    : makeBrowser_(std::move(makeBrowser)), Timer1(kTimerInterval, [this] { Timer1Timer(); }) {
  colour_ = RGB(0, 0, 0);
  keyPreview_ = true;
  Timer1.SetEnabled(true);
}

TSchoner::~TSchoner() {
  Timer1.SetEnabled(false);
  presence_.reset();  // the registrations end with the run, while the window still exists
  // Nothing that happens while the window is taken down is input to the run.
  SetWindowProc(StandardWindowProc());
  wall_.reset();
  recodingAhead_.reset();
  // The browser's window is a child of ours: let it go while its parent still exists.
  cycle_.reset();
  WebBrowser1.reset();
}

void TSchoner::CreateParams(ui::CreateParams& params) {
  ui::Form::CreateParams(params);
  if (saver_host::HostWindow != 0) {
    params.parent = saver_host::HostWindowHandle();
    params.style = WS_CHILD | WS_VISIBLE;
  } else {
    params.exStyle |= WS_EX_TOPMOST;  // stays on top of everything while the saver runs
  }
}

void TSchoner::FormCreate() {
  runGuard_.Begin();

  FOldWndProc = StandardWindowProc();
  if (RunMode == saver_host::rmPreview) {
    RECT host{};
    GetWindowRect(saver_host::HostWindowHandle(), &host);
    SetBounds(0, 0, host.right - host.left, host.bottom - host.top);
  } else {
    SetWindowState(ui::WindowState::Maximized);  // no border: covers the screen once shown
  }

  // No task-bar button for the program while the saver runs.
  HWND application = ui::Application::Instance().Handle();
  SetWindowLongPtrA(application, GWL_EXSTYLE, GetWindowLongPtrA(application, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);

  WebBrowser1 = makeBrowser_(Handle());
  // Out of sight at the right edge until the show starts and places it.
  WebBrowser1->SetBounds(Width(), 0, WebBrowser1->Width(), WebBrowser1->Height());
  cycle_.emplace(*this, *WebBrowser1);
  cycle_->FTicksLeft = SlideCycle::kTicksBeforeFirstSlide;
  // The system sends the current power settings at once: a show started with the displays off
  // draws nothing from its first page on.
  presence_.emplace(Handle(), [this](const presence::Drawing& drawing) { ApplyDrawing(drawing); });
  ApplyDrawing(presence_->Now());
  LoadSettings();
  if (RunMode == saver_host::rmSaver) {
    // Two seconds before the first slide: time enough for every progressive photograph to be
    // recoded, so that the first slide decodes as fast as the ones announced ahead.
    std::vector<std::span<const uint8_t>> photos;
    for (int photo = 0; photo < kPhotoCount; ++photo) {
      try {
        photos.push_back(ui::ResourceBytes(PhotoResourceBase + photo));
      } catch (const std::exception&) {
        // Missing: the slide that needs it reports that; nothing to recode here.
      }
    }
    recodingAhead_.emplace(std::move(photos));
  }
}

void TSchoner::LoadSettings() { cycle_->FEffect = settings::ReadEffect(); }

std::string TSchoner::MakeTempFileName(const std::string& extension) {
  std::string path = PlatformSlideHost::MakeTempFileName(extension);
  runGuard_.NoteTempFile(extension, path);
  return path;
}

void TSchoner::FormActivate() {
  // Mouse travel counts from here even when there is no show to start (no page view): otherwise
  // the first mouse message would measure from 0,0 and end the run at once.
  saver_host::MouseOrigin = CursorPosition();
  std::exception_ptr showFailed;
  try {
    if (cycle_) cycle_->StartShow();
  } catch (...) {
    showFailed = std::current_exception();
  }
  // Whatever happened to the show, the user must still be able to end the saver.
  PlaceBrowser();
  CoverFurtherMonitors();
  InstallInputWatch();
  if (showFailed) std::rethrow_exception(showFailed);
}

void TSchoner::CoverFurtherMonitors() {
  if (RunMode != saver_host::rmSaver || followingLayout_ || stopped_) return;
  followingLayout_ = true;
  monitors_ = SystemMonitors();
  RunReported([this] {
    wall_ = std::make_unique<MonitorWall>(Handle(), monitors_);
    wall_->SetPaused(drawing_.paused);
    wall_->SetFrameCap(drawing_.frameCap);
    // The first slide's photograph is drawn only when it comes; theirs can be drawn now.
    wall_->PrepareNext(std::nullopt);
  });
}

void TSchoner::SlideShown(int photo) {
  // Unseen, the further monitors keep their photographs: they change with the next slide seen.
  if (!wall_ || stopped_ || !WebBrowser1 || drawing_.paused) return;
  // A further monitor that cannot show its photograph must not cost the primary its slide.
  RunReported([&] { wall_->ChangeTogether(photo, WebBrowser1->LastTransition()); });
}

void TSchoner::SlideAhead(std::optional<int> photo) {
  if (!wall_ || stopped_) return;
  RunReported([&] { wall_->PrepareNext(photo); });
}

void TSchoner::PlaceBrowser() {
  if (!WebBrowser1) return;
  // Border and scroll bars of the browser lie outside the window.
  const int height = Height() + GetSystemMetrics(SM_CYVSCROLL) + 4;
  const int width = Width() + GetSystemMetrics(SM_CXHSCROLL) + 4;
  WebBrowser1->SetBounds(-2, -2, width, height);
  if (WebBrowser1->ClientWidth() < kMinimumBrowserWidth) WebBrowser1->SetClientWidth(kMinimumBrowserWidth);
}

void TSchoner::FollowMonitorLayout() {
  if (!followingLayout_ || stopped_) return;
  RunReported([this] {
    std::vector<MonitorArea> monitors = SystemMonitors();
    if (monitors != monitors_) {
      layoutChangedAt_ = GetTickCount64();
      monitors_ = std::move(monitors);
      if (wall_) wall_->FollowLayout(monitors_);
    }
    // Looked at every time: the system may itself move or size the windows on a change.
    CoverMainMonitor();
    if (wall_) wall_->KeepInPlace();
  });
}

void TSchoner::ApplyDrawing(const presence::Drawing& drawing) {
  if (stopped_) return;  // the run is over: nothing is to be drawn again
  const bool resumed = drawing_.paused && !drawing.paused;
  drawing_ = drawing;
  if (WebBrowser1) {
    WebBrowser1->SetPaused(drawing.paused);
    WebBrowser1->SetFrameCap(drawing.frameCap);
  }
  if (wall_) {
    wall_->SetPaused(drawing.paused);
    wall_->SetFrameCap(drawing.frameCap);
  }
  // Monitors that came or went meanwhile (switched-off displays may leave the layout).
  if (resumed) FollowMonitorLayout();
}

void TSchoner::CoverMainMonitor() {
  const std::optional<MonitorArea> main = MainMonitor(monitors_);
  if (!main || !Handle()) return;
  RECT bounds{};
  GetWindowRect(Handle(), &bounds);
  if (bounds.left == main->left && bounds.top == main->top && bounds.right == main->right &&
      bounds.bottom == main->bottom) {
    return;
  }
  // Its WM_SIZE lays the browser out for the new size.
  SetWindowPos(Handle(), HWND_TOPMOST, main->left, main->top, main->Width(), main->Height(), SWP_NOACTIVATE);
}

void TSchoner::Timer1Timer() {
  // Not every system announces a new monitor layout with WM_DISPLAYCHANGE (Wine on X does not):
  // the slide timer looks as well, except while nothing is drawn (following it draws the photos).
  if (!drawing_.paused) FollowMonitorLayout();
  // Ticks before the show has started (an error box during creation pumps them) count nothing.
  if (!cycle_ || cycle_->FHtmlFile.empty()) return;
  cycle_->Timer1Timer();
}

void TSchoner::FormKeyDown(WORD) { Close(); }

void TSchoner::FormClose() { StopSaver(); }

// The system may end the process as soon as this returns: everything is given back now.
void TSchoner::FormEndSession() { StopSaver(); }

bool TSchoner::HandleMessage(ui::Message& message) {
  switch (message.msg) {
    case WM_SYSCOMMAND:
      if ((message.wParam & 0xFFF0) == SC_MINIMIZE) {
        Hide();  // a saver is never an icon
        message.result = 0;
        return true;
      }
      // The system sends this to the window in front when the idle time runs out: while the saver
      // runs, that is this one, and the standard handling would start a second copy.
      if ((message.wParam & 0xFFF0) == SC_SCREENSAVE && RunMode == saver_host::rmSaver) {
        message.result = 0;
        return true;
      }
      return false;
    case WM_SIZE:
      // However the window came by its new size (the monitor's mode changed, the system re-placed
      // it), the browser covers it, its page laid out afresh, and the slides to come are built for it.
      if (followingLayout_ && !stopped_ && message.wParam != SIZE_MINIMIZED) {
        PlaceBrowser();
        if (cycle_) RunReported([this] { cycle_->WindowResized(); });
      }
      return false;
    case WM_DISPLAYCHANGE:
      // A monitor added, removed or moved: the further monitors' windows follow at once, or once
      // the views draw again.
      if (!drawing_.paused) FollowMonitorLayout();
      return false;
    case WM_POWERBROADCAST:
    case WM_WTSSESSION_CHANGE:
      // Never input: the run goes on, only the views rest or slow down.
      return presence_ && presence_->HandleMessage(message.msg, message.wParam, message.lParam, message.result);
    case WM_DESTROY:
      // The display settings destroy the preview window when they close or switch savers.
      if (RunMode == saver_host::rmPreview) StopSaver();
      return false;
    default:
      return false;
  }
}

void TSchoner::StopSaver() {
  if (stopped_) return;
  stopped_ = true;
  if (cycle_) cycle_->EndRun();
  if (RunMode == saver_host::rmSaver) saver_host::SetSaverRunning(false);
  Timer1.SetEnabled(false);
  if (wall_) wall_->Hide();  // not destroyed here: this may run inside one of their handlers
  runGuard_.End();
  PostQuitMessage(0);
}

}  // namespace slideshow
