// config_host <output file>: shows a top-level window, brings it to the front, writes its handle
// (decimal) to the output file, and runs until it is ended. The settings dialog tests start the
// .scr with that handle after /c, as the display settings do, and read the window's state from outside.
#include <windows.h>

#include <cstdio>
#include <exception>

#include "ui/window.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (__argc < 2) return 2;
  ui::Window host;
  try {
    host.Create({"DuskConfigHost", 0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)},
                {.caption = "Display settings",
                 .style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                 .x = 60,
                 .y = 60,
                 .width = 400,
                 .height = 300});
  } catch (const std::exception&) {
    return 4;
  }
  HWND window = host.Handle();
  SetForegroundWindow(window);
  FILE* out = fopen(__argv[1], "w");
  if (!out) return 5;
  fprintf(out, "%d\n", static_cast<int>(reinterpret_cast<intptr_t>(window)));
  fclose(out);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}
