#pragma once
// The run path of the settings dialog.

namespace config {

// Shows the settings dialog, owned by HostWindow when it names one, until the user closes it.
void RunConfig();

}  // namespace config
