// The process entry: the program with its own page view.

#include <windows.h>

#include "app/program.h"
#include "slideshow/show/win/web_browser_factory.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return app::RunProgram(slideshow::MakeWebBrowser1); }
