#pragma once
// The messages by which the user ends a running saver: a key, a mouse button, or the mouse moving
// (which ends it only beyond the threshold). Shared by the slideshow window's watch and the further
// monitors' windows that hand such messages on to it.
#include <windows.h>

namespace slideshow {

inline bool IsUserInput(UINT message) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_MOUSEMOVE:
      return true;
    default:
      return false;
  }
}

}  // namespace slideshow
