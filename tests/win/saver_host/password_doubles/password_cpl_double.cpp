// PASSWORD.CPL stand-in. The value returned (decimal or 0x hex): the contents of the file named by
// DUSK_DOUBLE_ANSWER_FILE (read at each call, so a test can change its mind), else DUSK_DOUBLE_ANSWER,
// else 1. DUSK_DOUBLE_CURSOR "x,y": where the cursor is put during the call, as a user's hand would move it.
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
  if (auto file = Setting("DUSK_DOUBLE_ANSWER_FILE")) {
    char text[64] = {};
    if (FILE* in = std::fopen(file->c_str(), "rb")) {
      answer = std::string(text, std::fread(text, 1, sizeof text - 1, in));
      std::fclose(in);
    }
  }
  return answer ? static_cast<BOOL>(std::strtoul(answer->c_str(), nullptr, 0)) : TRUE;
}
