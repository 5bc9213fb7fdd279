#pragma once
// The process-wide values the command line sets and the run paths read.

#include <cstdint>

namespace saver_host {

// One byte, like the value the display settings protocol knows; the numbers are fixed.
enum TRunMode : uint8_t { rmNone = 0, rmConfig = 1, rmChangePassword = 2, rmPreview = 3, rmSaver = 4 };

// A cursor position in screen coordinates.
struct ScreenPoint {
  int32_t x = 0;
  int32_t y = 0;
};

// Set once by ParseCommandLine before any window exists.
extern TRunMode RunMode;
// A window handle as a signed 32-bit value (the preview window, or the owner of a dialog); 0 for none.
extern int32_t HostWindow;
// Where mouse travel is measured from: set when the show starts and after a password check.
extern ScreenPoint MouseOrigin;
// Mouse travel in pixels beyond which the running saver counts the movement as input. Nothing changes it.
extern int32_t MouseThreshold;

}  // namespace saver_host
