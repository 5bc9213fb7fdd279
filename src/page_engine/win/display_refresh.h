#pragma once
// The refresh rate of a window's display, from the display settings.
#include <windows.h>

namespace page_engine {

// Hz of the monitor `window` is on (the primary display when it is on none), as the current
// display settings state it; 0 or 1 when the system does not know (its own "default" values).
int DisplayRefreshRate(HWND window);

}  // namespace page_engine
