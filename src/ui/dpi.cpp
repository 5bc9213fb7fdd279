/*
 * Finds DPI values and window frame sizes, using the per-window functions of user32 where the
 * system has them and the system-wide ones otherwise.
 */
#include "ui/dpi.h"

#include "ui/win_handles.h"

namespace ui {
namespace {

template <typename Function>
Function User32Function(const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), name)));
}

}  // namespace

int SystemDpi() {
  const WindowDC screen(nullptr);
  if (!screen) return kDefaultDpi;
  const int dpi = GetDeviceCaps(screen.get(), LOGPIXELSY);
  return dpi > 0 ? dpi : kDefaultDpi;
}

int WindowDpi(HWND window) {
  using GetDpiForWindow = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = User32Function<GetDpiForWindow>("GetDpiForWindow");
  if (getDpiForWindow && window) {
    // Zero means the window could not be asked, so the system's value is used.
    if (const UINT dpi = getDpiForWindow(window)) return static_cast<int>(dpi);
  }
  return SystemDpi();
}

SIZE FrameSizeForClient(int width, int height, DWORD style, DWORD exStyle, int dpi) {
  using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi = User32Function<AdjustForDpi>("AdjustWindowRectExForDpi");
  RECT frame{0, 0, width, height};
  if (!adjustForDpi || !adjustForDpi(&frame, style, FALSE, exStyle, static_cast<UINT>(dpi))) {
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  }
  // The rectangle grows outwards from the client area: a client width of 100 with edges at -8 and
  // 108 gives a frame width of 116.
  return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

}  // namespace ui
