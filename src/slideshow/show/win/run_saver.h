#pragma once
// The run path of the screen saver and of its preview, with the page view a program gives (the
// shipped program gives MakeWebBrowser1).
#include "slideshow/show/win/schoner.h"

namespace slideshow {

// Shows the slideshow full screen (rmSaver) or inside HostWindow (rmPreview) until the run ends.
// Returns the process's exit code: 0, or 1 when a preview has no window to live in.
int RunSaver(const BrowserFactory& makeBrowser);

}  // namespace slideshow
