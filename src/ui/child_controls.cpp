/*
 * Creates child controls and keeps the form informed about what happens inside nested containers.
 * Two kinds of container share one relay, ForwardToForm: windows from CreateContainer are
 * Container objects that call it in OnMessage, and controls given to MakeContainer are subclassed
 * with ContainerSubclassProc, which calls it first too. What the relay declines falls through to
 * the window's own handling.
 */
#include "ui/child_controls.h"

#include <commctrl.h>

#include <string>

#include <memory>

#include "ui/ui_error.h"
#include "ui/wide_text.h"
#include "ui/window.h"

namespace ui {
namespace {

constexpr UINT_PTR kContainerSubclassId = 0x4475736B;

// Only notifications: everything else (painting, input, cursor) stays with the container.
bool IsControlNotification(UINT message) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
      return true;
    default:
      return false;
  }
}

// False leaves the message to the caller. It is sent, not posted, because the answer counts:
// WM_CTLCOLORSTATIC returns the brush the control paints with, and the structure behind WM_NOTIFY
// is valid only during the call. GA_ROOT climbs past containers in between, so a button in a group
// box on a page reaches the form in one step. A container that is itself the root must not send to
// itself, or it would recurse without end.
bool ForwardToForm(HWND container, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (!IsControlNotification(message)) return false;
  HWND form = GetAncestor(container, GA_ROOT);
  if (!form || form == container) return false;
  result = SendMessageA(form, message, wParam, lParam);
  return true;
}

// A container lives exactly as long as its window: the window's end deletes it.
class Container final : public Window {
 public:
  static HWND Make(HWND parent, int id, Place place, DWORD style) {
    // A system colour used as a class background is given as its index plus one.
    static const WindowClass containerClass{"DuskmeadowContainer", 0, IDC_ARROW,
                                            reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)};
    auto container = std::make_unique<Container>();
    // A failure leaves the container to the unique_ptr.
    container->Create(containerClass, {.style = style | WS_CHILD | WS_VISIBLE,
                                       .x = place.left,
                                       .y = place.top,
                                       .width = place.width,
                                       .height = place.height,
                                       .parent = parent,
                                       .id = id});
    // Set only once Create has succeeded. Until then the unique_ptr owns the object, and a
    // FinalMessage during a failed creation would otherwise delete it a second time.
    container->ownedByWindow_ = true;
    return container.release()->Handle();
  }

 private:
  void OnMessage(Message& message) override {
    if (!ForwardToForm(Handle(), message.msg, message.wParam, message.lParam, message.result)) {
      message.result = CallDefault(message);
    }
  }
  void FinalMessage() override {
    if (ownedByWindow_) delete this;
  }

  bool ownedByWindow_ = false;
};

LRESULT CALLBACK ContainerSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  LRESULT result = 0;
  if (ForwardToForm(window, message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_ERASEBKGND: {
      // A group box draws only its frame and caption; the inside is ours to paint.
      RECT area;
      GetClientRect(window, &area);
      FillRect(reinterpret_cast<HDC>(wParam), &area, GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    case WM_NCDESTROY:
      // The subclass has to come off before the window is gone; the message still goes on to the
      // control's own procedure below.
      RemoveWindowSubclass(window, ContainerSubclassProc, kContainerSubclassId);
      break;
    default:
      break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

// For a child window the menu argument carries the control's id, which comes back in its
// WM_COMMAND notifications.
HWND CreateChildControl(HWND parent, int id, const char* windowClass, const char* text, DWORD style, DWORD exStyle,
                        Place place) {
  // Unicode windows: their text is the user's whatever the system's code page (the About page's "©").
  HWND control = CreateWindowExW(exStyle, Utf16(windowClass).c_str(), Utf16(text).c_str(),
                                 style | WS_CHILD | WS_VISIBLE, place.left, place.top, place.width, place.height,
                                 parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                                 nullptr);
  if (!control) {
    throw UiError(WithSystemMessage(std::string("Error creating control (") + windowClass + ")", GetLastError()));
  }
  return control;
}

// The control does not take over the font, so the caller must keep it alive while the control uses
// it.
void SetControlFont(HWND control, HFONT font) {
  SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

HWND CreateContainer(HWND parent, int id, Place place, DWORD extraStyle) {
  // WS_CLIPCHILDREN keeps the container's background from being painted over its controls.
  return Container::Make(parent, id, place, WS_CLIPCHILDREN | extraStyle);
}

void MakeContainer(HWND control) {
  if (!SetWindowSubclass(control, ContainerSubclassProc, kContainerSubclassId, 0)) {
    throw UiError("Cannot pass on the notifications of a container control");
  }
}

Place PlaceInParent(HWND control) {
  const RECT rect = BoundsInParent(control);
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace ui
