#pragma once
// Dots per inch: what the system reports for the screen and a window, and layouts made for 96 dots
// per inch scaled to another value. The functions of newer systems are looked up at run time, so
// the program still starts where they do not exist.
#include <windows.h>

namespace ui {

constexpr int kDefaultDpi = 96;

// The system's DPI (the primary monitor's where the system knows no other).
int SystemDpi();
// The DPI of the monitor a window is on, the system's where that cannot be asked.
int WindowDpi(HWND window);

// A length of the 96 DPI layout at `dpi`, rounded to the nearest pixel (halves away from zero).
inline int ScaleForDpi(int value, int dpi) { return MulDiv(value, dpi, kDefaultDpi); }

// The window size that gives a client area of `width` x `height` at `dpi`.
SIZE FrameSizeForClient(int width, int height, DWORD style, DWORD exStyle, int dpi);

}  // namespace ui
