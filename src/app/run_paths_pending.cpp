// Stand-ins that let the .scr link before its run paths exist; each one only returns. Delete a
// definition here as soon as its real run path lands (password change, slideshow, settings dialog),
// and this file with the last of them.

#include "saver_host/host_services.h"
#include "slideshow/run_saver.h"

namespace saver_host {
void ChangeSaverPassword() {}
}  // namespace saver_host

namespace slideshow {
void RunSaver() {}
}  // namespace slideshow
