/*
 * Parses the process's command line and publishes a usable result in the shared run values.
 */
#include "saver_host/win/command_line_win.h"

#include <windows.h>

#include "saver_host/run_values.h"
#include "saver_host/win/host_window.h"

namespace saver_host {

ParsedCommandLine ParseCommandLine() {
  const char* commandLine = GetCommandLineA();
  const ParsedCommandLine parsed = ParseCommandLineText(commandLine != nullptr ? commandLine : "",
                                                        [] { return Int32FromWindowHandle(GetForegroundWindow()); });
  // After a failure both globals keep their previous values, so only the returned result reveals
  // it.
  if (parsed.failure == CommandLineFailure::None) {
    RunMode = parsed.runMode;
    HostWindow = parsed.hostWindow;
  }
  return parsed;
}

}  // namespace saver_host
