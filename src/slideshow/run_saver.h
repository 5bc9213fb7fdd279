#pragma once
// The run path of the screen saver and of its preview.

namespace slideshow {

// Shows the slideshow full screen (rmSaver) or inside HostWindow (rmPreview) until the run ends.
void RunSaver();

}  // namespace slideshow
