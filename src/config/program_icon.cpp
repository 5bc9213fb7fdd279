#include "config/program_icon.h"


#include "resource_ids.h"
#include "ui/dpi.h"

namespace config {
namespace {

template <typename Function>
Function SystemFunction(const char* module, const char* name) {
  const HMODULE loaded = GetModuleHandleA(module);
  return loaded ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(loaded, name))) : nullptr;
}

int MetricForDpi(int metric, int dpi) {
  using GetSystemMetricsForDpi = int(WINAPI*)(int, UINT);
  static const auto forDpi = SystemFunction<GetSystemMetricsForDpi>("user32.dll", "GetSystemMetricsForDpi");
  if (forDpi) {
    if (const int value = forDpi(metric, static_cast<UINT>(dpi)); value > 0) return value;
  }
  // Before Windows 10 the metrics are the system DPI's.
  return MulDiv(GetSystemMetrics(metric), dpi, ui::SystemDpi());
}

HICON LoadIconOfSize(SIZE size) {
  const HINSTANCE module = GetModuleHandleA(nullptr);
  // Scales a larger image down when the icon has none of the size, where LoadImage would scale a
  // smaller one up. Comctl32 version 6 (the manifest asks for it) has it from Vista on.
  using LoadIconWithScaleDown = HRESULT(WINAPI*)(HINSTANCE, PCWSTR, int, int, HICON*);
  static const auto scaleDown = SystemFunction<LoadIconWithScaleDown>("comctl32.dll", "LoadIconWithScaleDown");
  HICON icon = nullptr;
  if (scaleDown && SUCCEEDED(scaleDown(module, MAKEINTRESOURCEW(IDI_APP), size.cx, size.cy, &icon)) && icon) {
    return icon;
  }
  return static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON, size.cx, size.cy, 0));
}

}  // namespace

SIZE IconSizeForDpi(bool big, int dpi) {
  return big ? SIZE{MetricForDpi(SM_CXICON, dpi), MetricForDpi(SM_CYICON, dpi)}
             : SIZE{MetricForDpi(SM_CXSMICON, dpi), MetricForDpi(SM_CYSMICON, dpi)};
}

ProgramIcons LoadProgramIcons(int dpi) {
  ProgramIcons icons;
  icons.big.reset(LoadIconOfSize(IconSizeForDpi(true, dpi)));
  icons.small.reset(LoadIconOfSize(IconSizeForDpi(false, dpi)));
  return icons;
}

void ShowProgramIcons(HWND window, const ProgramIcons& icons) {
  // An empty icon gives the window the system's generic one back, which is all there is to do
  // without the resource.
  SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icons.big.get()));
  SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icons.small.get()));
}

}  // namespace config
