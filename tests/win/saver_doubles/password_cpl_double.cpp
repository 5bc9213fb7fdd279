// PASSWORD.CPL stand-in. DUSK_DOUBLE_ANSWER: the value returned (decimal or 0x hex; default 1).
// DUSK_DOUBLE_CURSOR "x,y": where the cursor is put during the call, as a user's hand would move it.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "double_log.h"

using namespace password_double;

extern "C" __declspec(dllexport) BOOL WINAPI VerifyScreenSavePwd(HWND owner) {
  CURSORINFO cursor{};
  cursor.cbSize = sizeof cursor;
  GetCursorInfo(&cursor);
  Log("VerifyScreenSavePwd owner=" + HandleText(owner) + " showcount=" + std::to_string(CursorShowCount()) +
      " showing=" + std::to_string((cursor.flags & CURSOR_SHOWING) ? 1 : 0));
  if (auto target = Setting("DUSK_DOUBLE_CURSOR")) {
    int x = 0, y = 0;
    if (std::sscanf(target->c_str(), "%d,%d", &x, &y) == 2) SetCursorPos(x, y);
  }
  std::optional<std::string> answer = Setting("DUSK_DOUBLE_ANSWER");
  return answer ? static_cast<BOOL>(std::strtoul(answer->c_str(), nullptr, 0)) : TRUE;
}
