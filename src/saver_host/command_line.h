#pragma once
// Turns the screen-saver switches into a run mode and a host window.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "saver_host/run_values.h"

namespace saver_host {

// Why a command line cannot start anything. The start then ends quietly with a failure code.
enum class CommandLineFailure : uint8_t {
  None,
  MissingWindowHandle,  // after A, L or P the handle is missing or not an integer
  NoSwitchLetter,       // the first argument is made only of blanks, slashes and hyphens
};

struct ParsedCommandLine {
  TRunMode runMode = rmNone;
  int32_t hostWindow = 0;
  CommandLineFailure failure = CommandLineFailure::None;
};

// The arguments after the program's own name. foregroundWindow is asked only for /c without a handle,
// whose dialog is then owned by the window that was in front at start.
ParsedCommandLine ParseArguments(const std::vector<std::string>& args,
                                 const std::function<int32_t()>& foregroundWindow);

// The whole command line as the process received it, the program's own name first.
ParsedCommandLine ParseCommandLineText(std::string_view commandLine, const std::function<int32_t()>& foregroundWindow);

}  // namespace saver_host
