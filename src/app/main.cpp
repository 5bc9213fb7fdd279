// The process entry: the program with its own page view.

#include <windows.h>

#include "app/program.h"
#include "slideshow/show/win/web_browser_factory.h"
#include "ui/system_library.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Before anything can load a library: none comes from the program's folder or the current one.
  ui::NarrowLibrarySearchToSystem();
  return app::RunProgram(slideshow::MakeWebBrowser1);
}
