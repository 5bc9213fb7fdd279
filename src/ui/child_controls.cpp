#include "ui/child_controls.h"

#include <commctrl.h>

#include <string>

#include "ui/ui_error.h"

namespace ui {
namespace {

constexpr char kContainerWindowClass[] = "DuskmeadowContainer";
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

bool ForwardToForm(HWND container, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (!IsControlNotification(message)) return false;
  HWND form = GetAncestor(container, GA_ROOT);
  if (!form || form == container) return false;
  result = SendMessageA(form, message, wParam, lParam);
  return true;
}

LRESULT CALLBACK ContainerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (ForwardToForm(window, message, wParam, lParam, result)) return result;
  return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK ContainerSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                       DWORD_PTR) {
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
      RemoveWindowSubclass(window, ContainerSubclassProc, kContainerSubclassId);
      break;
    default:
      break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

void RegisterContainerClass() {
  static bool registered = false;
  if (registered) return;
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = ContainerWindowProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kContainerWindowClass;
  if (!RegisterClassA(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    throw UiError(WithSystemMessage("Cannot register the container window class", GetLastError()));
  }
  registered = true;
}

}  // namespace

HWND CreateChildControl(HWND parent, int id, const char* windowClass, const char* text, DWORD style, DWORD exStyle,
                        Place place) {
  HWND control = CreateWindowExA(exStyle, windowClass, text, style | WS_CHILD | WS_VISIBLE, place.left, place.top,
                                 place.width, place.height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleA(nullptr), nullptr);
  if (!control) {
    throw UiError(WithSystemMessage(std::string("Error creating control (") + windowClass + ")", GetLastError()));
  }
  return control;
}

void SetControlFont(HWND control, HFONT font) {
  SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

HWND CreateContainer(HWND parent, int id, Place place, DWORD extraStyle) {
  RegisterContainerClass();
  return CreateChildControl(parent, id, kContainerWindowClass, "", WS_CLIPCHILDREN | extraStyle, 0, place);
}

void MakeContainer(HWND control) {
  if (!SetWindowSubclass(control, ContainerSubclassProc, kContainerSubclassId, 0)) {
    throw UiError("Cannot pass on the notifications of a container control");
  }
}

Place PlaceInParent(HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  HWND parent = GetParent(control);
  if (parent && (GetWindowLongPtrA(control, GWL_STYLE) & WS_CHILD)) {
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
  }
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace ui
