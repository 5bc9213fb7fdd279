#pragma once
// Reads this process's command line into RunMode and HostWindow.

#include "saver_host/command_line.h"

namespace saver_host {

// Called once by the entry point before any window exists. Sets RunMode and HostWindow unless the
// command line cannot be used; the result says which of the two it was.
[[nodiscard]] ParsedCommandLine ParseCommandLine();

}  // namespace saver_host
