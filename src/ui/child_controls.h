#pragma once
// Child controls of a form: creation at a fixed place in the parent's client area, the form's font,
// and containers (pages, panels, group boxes) that pass their controls' notifications on to the form.
#include <windows.h>

namespace ui {

// Left, top, width and height in the parent's client coordinates.
struct Place {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// Creates a visible child window; throws UiError when the platform refuses it.
HWND CreateChildControl(HWND parent, int id, const char* windowClass, const char* text, DWORD style, DWORD exStyle,
                        Place place);

void SetControlFont(HWND control, HFONT font);

// A plain child window in the button face colour holding other controls (a page, a panel).
HWND CreateContainer(HWND parent, int id, Place place, DWORD extraStyle = 0);

// Controls send their notifications (WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR*, WM_DRAWITEM) to their
// immediate parent. A container passes them on to the top-level window, so the form handles the
// controls of every page and group box in one place, and paints its own background in the button
// face colour, so nothing of a page shown before stays visible. CreateContainer windows are
// containers already; this makes one of an existing control (a group box holding controls).
void MakeContainer(HWND control);

// The place of a child window in its parent's client coordinates.
Place PlaceInParent(HWND control);

}  // namespace ui
