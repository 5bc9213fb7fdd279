#pragma once
// Which run path the entry point takes for a parsed command line.

#include "saver_host/command_line.h"
#include "saver_host/run_values.h"

namespace saver_host {

enum class RunPath : uint8_t {
  ChangePassword,   // the system's password change dialog
  Saver,            // the slideshow, full screen or in the preview window
  Config,           // the settings dialog
  ExitWithFailure,  // end at once with kFailedStartExitCode, showing nothing
};

// The exit code of a start whose command line could not be used.
inline constexpr int kFailedStartExitCode = 1;

RunPath SelectRunPath(TRunMode runMode);
RunPath SelectRunPath(const ParsedCommandLine& parsed);

}  // namespace saver_host
