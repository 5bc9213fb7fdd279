#include "ui/form.h"

#include "ui/application.h"
#include "ui/ui_error.h"

namespace ui {
namespace {

constexpr char kFormWindowClass[] = "DuskmeadowForm";
// Sent by ShowModal through the window procedure in force, so a replaced procedure sees it too.
constexpr UINT kActivateMessage = WM_APP + 0x3A0;

void RegisterFormClass(WNDPROC procedure) {
  static bool registered = false;
  if (registered) return;
  WNDCLASSA windowClass{};
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kFormWindowClass;
  if (!RegisterClassA(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    throw UiError(WithSystemMessage("Cannot register the form window class", GetLastError()));
  }
  registered = true;
}

}  // namespace

Form::Form() { windowProc_ = StandardWindowProc(); }

Form::~Form() {
  Application::Instance().UnregisterForm(this);
  if (handle_) {
    SetWindowLongPtrA(handle_, GWLP_USERDATA, 0);
    DestroyWindow(handle_);
  }
  if (background_) DeleteObject(background_);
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
  params.parent = Application::Instance().Handle();
}

void Form::Create() {
  Application& application = Application::Instance();
  application.Initialize();
  RegisterFormClass(StaticWindowProc);
  ui::CreateParams params;
  CreateParams(params);
  background_ = CreateSolidBrush(color_);
  HWND window = CreateWindowExA(params.exStyle, kFormWindowClass, params.caption.c_str(), params.style, params.x,
                                params.y, params.width, params.height, params.parent, nullptr,
                                GetModuleHandleA(nullptr), this);
  if (!window) throw UiError(WithSystemMessage("Error creating window", GetLastError()));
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

LRESULT CALLBACK Form::StaticWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* created = reinterpret_cast<CREATESTRUCTA*>(lParam);
    auto* form = static_cast<Form*>(created->lpCreateParams);
    form->handle_ = window;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<Form*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!form) return DefWindowProcA(window, msg, wParam, lParam);
  Message message{msg, wParam, lParam, 0};
  try {
    // Copy: the procedure may replace itself while it runs.
    WindowProcedure procedure = form->windowProc_;
    procedure(message);
  } catch (...) {
    Application::Instance().HandleCurrentException();
  }
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    form->handle_ = nullptr;
  }
  return message.result;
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
      GetClientRect(handle_, &area);
      FillRect(reinterpret_cast<HDC>(message.wParam), &area, background_);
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
  message.result = DefWindowProcA(handle_, message.msg, message.wParam, message.lParam);
}

bool Form::PreTranslateMessage(MSG& message) {
  // Key preview: keys aimed at a child reach the form first.
  if (keyPreview_ && handle_ && message.hwnd != handle_ && IsChild(handle_, message.hwnd) &&
      (message.message == WM_KEYDOWN)) {
    SendMessageA(handle_, message.message, message.wParam, message.lParam);
    return true;
  }
  return false;
}

void Form::Show() {
  if (!handle_) return;
  ShowWindow(handle_, windowState_ == WindowState::Maximized ? SW_SHOWMAXIMIZED : SW_SHOW);
  UpdateWindow(handle_);
}

void Form::Hide() {
  if (handle_) ShowWindow(handle_, SW_HIDE);
}

bool Form::Visible() const { return handle_ && IsWindowVisible(handle_); }

void Form::SetWindowState(WindowState state) {
  windowState_ = state;
  if (handle_ && Visible()) ShowWindow(handle_, state == WindowState::Maximized ? SW_MAXIMIZE : SW_RESTORE);
}

int Form::ShowModal() {
  Application& application = Application::Instance();
  Show();
  modal_ = true;
  modalResult_ = mrNone;
  if (handle_) SendMessageA(handle_, kActivateMessage, 0, 0);
  while (true) {
    application.HandleMessage();
    if (application.Terminated()) {
      modalResult_ = mrCancel;
      break;
    }
    if (modalResult_ != mrNone) {
      CloseModal();
      if (modalResult_ != mrNone) break;
    }
  }
  modal_ = false;
  Hide();
  return modalResult_;
}

void Form::CloseModal() { RaiseEvent([this] { FormClose(); }); }

void Form::EndSession() { RaiseEvent([this] { FormEndSession(); }); }

void Form::Close() {
  if (modal_) {
    modalResult_ = mrCancel;
    return;
  }
  RaiseEvent([this] { FormClose(); });
  Application& application = Application::Instance();
  if (application.MainForm() == this) {
    application.Terminate();
  } else {
    Hide();
  }
}

void Form::SetBounds(int left, int top, int width, int height) {
  if (handle_) SetWindowPos(handle_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {

RECT BoundsInParent(HWND window) {
  RECT rect{};
  if (!window) return rect;
  GetWindowRect(window, &rect);
  HWND parent = (GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD) ? GetParent(window) : nullptr;
  if (parent) MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

}  // namespace

int Form::Left() const { return BoundsInParent(handle_).left; }
int Form::Top() const { return BoundsInParent(handle_).top; }
int Form::Width() const {
  RECT rect = BoundsInParent(handle_);
  return rect.right - rect.left;
}
int Form::Height() const {
  RECT rect = BoundsInParent(handle_);
  return rect.bottom - rect.top;
}
int Form::ClientWidth() const {
  RECT rect{};
  if (handle_) GetClientRect(handle_, &rect);
  return rect.right;
}
int Form::ClientHeight() const {
  RECT rect{};
  if (handle_) GetClientRect(handle_, &rect);
  return rect.bottom;
}

}  // namespace ui
