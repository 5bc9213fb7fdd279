#pragma once
// RunSaver with the page view a program gives; the shipped program gives MakeWebBrowser1.
#include "slideshow/win/schoner.h"

namespace slideshow {

int RunSaver(const BrowserFactory& makeBrowser);

}  // namespace slideshow
