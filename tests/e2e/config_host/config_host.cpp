// config_host <output file>: shows a top-level window, brings it to the front, writes its handle
// (decimal) to the output file, and runs until it is ended. The settings dialog tests start the
// .scr with that handle after /c, as the display settings do, and read the window's state from outside.
#include <windows.h>

#include <cstdio>

namespace {

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (__argc < 2) return 2;
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = HostWindowProc;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = "DuskConfigHost";
  if (!RegisterClassA(&windowClass)) return 3;
  HWND window = CreateWindowExA(0, "DuskConfigHost", "Display settings", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60,
                                400, 300, nullptr, nullptr, instance, nullptr);
  if (!window) return 4;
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
