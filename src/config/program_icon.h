#pragma once
// The program's icon as a window shows it: the big one (Alt+Tab) and the small one (caption and
// task bar), each at the size the window's DPI asks for, taken from the icon's own image of that
// size where it has one, scaled down from a larger one otherwise.
#include <windows.h>

#include "ui/win_handles.h"

namespace config {

struct ProgramIcons {
  ui::UniqueIcon big;
  ui::UniqueIcon small;
};

// The system's icon sizes (SM_CXICON / SM_CXSMICON and their heights) at `dpi`.
SIZE IconSizeForDpi(bool big, int dpi);

// The program's icon (IDI_APP) at both sizes for `dpi`; an icon that cannot be loaded stays empty.
ProgramIcons LoadProgramIcons(int dpi);

// Gives `window` the icons (empty ones: the system's generic icon); they must outlive the window's
// use of them, until it is destroyed or given others.
void ShowProgramIcons(HWND window, const ProgramIcons& icons);

}  // namespace config
