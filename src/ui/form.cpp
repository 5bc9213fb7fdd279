/*
 * Turns window messages into form events and runs the modal loop. A message goes from OnMessage to
 * the procedure in force, normally DefaultHandler, which offers it to HandleMessage first, then
 * raises the matching event, then falls back on the platform. Events run inside RaiseEvent, so an
 * exception from one is reported instead of unwinding through the window procedure. While a form
 * is modal, modalResult_ links Close and ShowModal: any value but mrNone asks the loop to end.
 */
#include "ui/form.h"

#include "ui/application.h"

namespace ui {
namespace {

const WindowClass kFormClass{"DuskmeadowForm", CS_DBLCLKS, IDC_ARROW};
// Sent by ShowModal through the window procedure in force, so a replaced procedure sees it too.
constexpr UINT kActivateMessage = WM_APP + 0x3A0;

}  // namespace

Form::Form() { windowProc_ = StandardWindowProc(); }

Form::~Form() {
  // Done first, so the application's message loop no longer holds a pointer to a form being torn
  // down.
  Application::Instance().UnregisterForm(this);
  Destroy();  // before the brush it paints with goes, with the members
}

WindowProcedure Form::StandardWindowProc() {
  return [this](Message& message) { DefaultHandler(message); };
}

void Form::CreateParams(ui::CreateParams& params) {
  params.caption = caption_;
  params.style = WS_POPUP | WS_CLIPCHILDREN;
  params.exStyle = 0;
  params.width = initialWidth_;
  params.height = initialHeight_;
  // A popup window's parent is its owner: the form stays above the application window and by
  // default has no task-bar button of its own.
  params.parent = Application::Instance().Handle();
}

void Form::Create() {
  Application& application = Application::Instance();
  // Has to precede CreateParams, which takes the application window's handle as the owner.
  application.Initialize();
  ui::CreateParams params;
  CreateParams(params);
  background_.reset(CreateSolidBrush(colour_));
  Window::Create(kFormClass, params);
  // Registered before FormCreate, so the form already takes part in key preview if that event
  // handles messages.
  application.RegisterForm(this);
  RaiseEvent([this] { FormCreate(); });
}

void Form::RaiseEvent(const std::function<void()>& event) {
  try {
    event();
  } catch (...) {
    Application::Instance().HandleCurrentException();
  }
}

void Form::OnMessage(Message& message) {
  // Copy: the procedure may replace itself while it runs.
  WindowProcedure procedure = windowProc_;
  procedure(message);
}

void Form::DefaultHandler(Message& message) {
  if (HandleMessage(message)) return;
  switch (message.msg) {
    case kActivateMessage:
      RaiseEvent([this] { FormActivate(); });
      message.result = 0;
      return;
    case WM_ERASEBKGND: {
      RECT area;
      GetClientRect(Handle(), &area);
      FillRect(reinterpret_cast<HDC>(message.wParam), &area, background_.get());
      message.result = 1;
      return;
    }
    case WM_KEYDOWN:
      RaiseEvent([this, &message] { FormKeyDown(static_cast<WORD>(message.wParam)); });
      message.result = 0;
      return;
    case WM_SYSKEYDOWN:
      // The form sees system keys too; the platform still gets them (Alt+F4 and the like).
      RaiseEvent([this, &message] { FormKeyDown(static_cast<WORD>(message.wParam)); });
      break;
    case WM_CLOSE:
      Close();
      message.result = 0;
      return;
    case WM_ENDSESSION:
      // A top-level form is told as well as the application window; the event tolerates both.
      if (message.wParam) EndSession();
      message.result = 0;
      return;
    default:
      break;
  }
  message.result = CallDefault(message);
}

bool Form::PreTranslateMessage(MSG& message) {
  // Key preview: keys aimed at a child reach the form first.
  if (keyPreview_ && Handle() && message.hwnd != Handle() && IsChild(Handle(), message.hwnd) &&
      (message.message == WM_KEYDOWN)) {
    SendMessageA(Handle(), message.message, message.wParam, message.lParam);
    return true;
  }
  return false;
}

void Form::Show() {
  if (!Handle()) return;
  ShowWindow(Handle(), windowState_ == WindowState::Maximized ? SW_SHOWMAXIMIZED : SW_SHOW);
  UpdateWindow(Handle());
}

void Form::Hide() {
  if (Handle()) ShowWindow(Handle(), SW_HIDE);
}

bool Form::Visible() const { return Handle() && IsWindowVisible(Handle()); }

void Form::SetWindowState(WindowState state) {
  windowState_ = state;
  // A hidden form only remembers the state, because ShowWindow would reveal it here; Show applies
  // a maximized state later.
  if (Handle() && Visible()) ShowWindow(Handle(), state == WindowState::Maximized ? SW_MAXIMIZE : SW_RESTORE);
}

int Form::ShowModal() {
  Application& application = Application::Instance();
  Show();
  modal_ = true;
  // Cleared before FormActivate is raised, so a result set by that event is kept.
  modalResult_ = mrNone;
  if (Handle()) SendMessageA(Handle(), kActivateMessage, 0, 0);
  while (true) {
    application.HandleMessage();
    if (application.Terminated()) {
      // The quit message ends the loop as a cancel, without raising FormClose.
      modalResult_ = mrCancel;
      break;
    }
    if (modalResult_ != mrNone) {
      CloseModal();
      // FormClose can refuse the closing by setting the result back to mrNone; the loop then
      // carries on.
      if (modalResult_ != mrNone) break;
    }
  }
  modal_ = false;
  Hide();
  return modalResult_;
}

void Form::CloseModal() {
  RaiseEvent([this] { FormClose(); });
}

void Form::EndSession() {
  RaiseEvent([this] { FormEndSession(); });
}

void Form::Close() {
  if (modal_) {
    // Only records the wish: the loop in ShowModal sees it after the current message and raises
    // FormClose itself, so the event is not raised twice.
    modalResult_ = mrCancel;
    return;
  }
  RaiseEvent([this] { FormClose(); });
  Application& application = Application::Instance();
  if (application.MainForm() == this) {
    application.Terminate();
  } else {
    // Other forms are hidden, not destroyed, and can be shown again.
    Hide();
  }
}

void Form::SetBounds(int left, int top, int width, int height) {
  if (Handle()) SetWindowPos(Handle(), nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

int Form::ClientWidth() const {
  RECT rect{};
  if (Handle()) GetClientRect(Handle(), &rect);
  // A client rectangle starts at 0,0, so its right edge is the width; without a window it stays 0.
  return rect.right;
}
int Form::ClientHeight() const {
  RECT rect{};
  if (Handle()) GetClientRect(Handle(), &rect);
  return rect.bottom;
}

}  // namespace ui
