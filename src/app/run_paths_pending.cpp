// Stand-ins that let the .scr link before its run paths exist; each one only returns. Delete a
// definition here as soon as its real run path lands (password change, slideshow, settings dialog),
// and this file with the last of them.

#include "config/run_config.h"
#include "slideshow/run_saver.h"

namespace slideshow {
void RunSaver() {}
}  // namespace slideshow

namespace config {
void RunConfig() {}
}  // namespace config
