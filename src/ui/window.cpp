/*
 * Binds a native window to a C++ object and routes its messages there. Create passes the object
 * along with the creation call, and Procedure stores it in the window's user data on WM_NCCREATE;
 * from then on messages become OnMessage calls. The binding ends in one of two ways: Destroy
 * clears it before the window goes, or WM_NCDESTROY clears it and FinalMessage follows.
 */
#include "ui/window.h"

#include <set>

#include "ui/application.h"
#include "ui/ui_error.h"

namespace ui {
namespace {

void RegisterOnce(const WindowClass& windowClass, WNDPROC procedure) {
  static std::set<std::string> registered;
  // Only the name counts: a second WindowClass with the same name keeps the style, cursor and
  // background of the first.
  if (registered.count(windowClass.name)) return;
  WNDCLASSA description{};
  description.style = windowClass.style;
  description.lpfnWndProc = procedure;
  description.hInstance = GetModuleHandleA(nullptr);
  description.hCursor = windowClass.cursor ? LoadCursorA(nullptr, windowClass.cursor) : nullptr;
  description.hbrBackground = windowClass.background;
  description.lpszClassName = windowClass.name;
  if (!RegisterClassA(&description) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    throw UiError(
        WithSystemMessage(std::string("Cannot register the window class ") + windowClass.name, GetLastError()));
  }
  registered.insert(windowClass.name);
}

}  // namespace

Window::~Window() { Destroy(); }

void Window::Create(const WindowClass& windowClass, const CreateParams& params) {
  RegisterOnce(windowClass, Procedure);
  HWND window =
      CreateWindowExA(params.exStyle, windowClass.name, params.caption.c_str(), params.style, params.x, params.y,
                      params.width, params.height, params.parent,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(params.id)), GetModuleHandleA(nullptr), this);
  if (!window) {
    throw UiError(WithSystemMessage(std::string("Cannot create the ") + windowClass.name + " window", GetLastError()));
  }
}

void Window::Destroy() {
  HWND window = handle_;
  if (!window) return;
  // DestroyWindow sends its messages before it returns. Called from the destructor, they would
  // reach an object whose derived part is already gone, so the binding is cut first; FinalMessage
  // is not called on this path.
  SetWindowLongPtrA(window, GWLP_USERDATA, 0);
  handle_ = nullptr;
  DestroyWindow(window);
}

LRESULT Window::CallDefault(const Message& message) const {
  return DefWindowProcA(handle_, message.msg, message.wParam, message.lParam);
}

LRESULT CALLBACK Window::Procedure(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    // Set here and not after CreateWindowExA returns, so the handlers of WM_NCCREATE and WM_CREATE
    // can already use Handle() and CallDefault.
    self->handle_ = window;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  // Messages before WM_NCCREATE (WM_GETMINMAXINFO) and after an unbinding find no object.
  auto* self = reinterpret_cast<Window*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!self) return DefWindowProcA(window, msg, wParam, lParam);
  Message message{msg, wParam, lParam, 0};
  try {
    self->OnMessage(message);
  } catch (...) {
    // Unwinding through the platform's dispatch would end the program: report and go on.
    Application::Instance().HandleCurrentException();
  }
  if (msg == WM_NCDESTROY) {
    // Reached even when the handler threw. FinalMessage may delete the object, so nothing after it
    // may touch self; the result comes from the local message.
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    self->handle_ = nullptr;
    self->FinalMessage();
  }
  return message.result;
}

int Window::Left() const { return BoundsInParent(handle_).left; }
int Window::Top() const { return BoundsInParent(handle_).top; }

int Window::Width() const {
  const RECT bounds = BoundsInParent(handle_);
  return bounds.right - bounds.left;
}

int Window::Height() const {
  const RECT bounds = BoundsInParent(handle_);
  return bounds.bottom - bounds.top;
}

RECT BoundsInParent(HWND window) {
  RECT rect{};
  if (!window) return rect;
  GetWindowRect(window, &rect);
  // The style is checked because GetParent gives a popup's owner, and a popup's place is wanted in
  // screen coordinates.
  HWND parent = (GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD) ? GetParent(window) : nullptr;
  if (parent) MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

}  // namespace ui
