/*
 * Finds the window's monitor and asks its device for the current mode; a failed monitor lookup
 * leaves the device null, and a failed mode query gives 0.
 */
#include "page_engine/win/display_refresh.h"

namespace page_engine {

int DisplayRefreshRate(HWND window) {
  MONITORINFOEXA monitor{};
  monitor.cbSize = sizeof(monitor);
  const char* device = nullptr;  // the primary display
  if (HMONITOR handle = MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY);
      handle && GetMonitorInfoA(handle, &monitor)) {
    device = monitor.szDevice;
  }
  DEVMODEA mode{};
  mode.dmSize = sizeof(mode);
  if (!EnumDisplaySettingsA(device, ENUM_CURRENT_SETTINGS, &mode)) return 0;
  return int(mode.dmDisplayFrequency);
}

}  // namespace page_engine
