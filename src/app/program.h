#pragma once
// The program from its command line to its exit code, with the page view it shows the pages in
// (the shipped program's own, or a test program's).
#include "slideshow/show/win/schoner.h"

namespace app {

int RunProgram(const slideshow::BrowserFactory& makeBrowser);

}  // namespace app
