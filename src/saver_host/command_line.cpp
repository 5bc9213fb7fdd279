#include "saver_host/command_line.h"

#include <optional>

#include "saver_host/command_line_split.h"
#include "saver_host/integer_syntax.h"

namespace saver_host {

namespace {

// Only a to z: the switches are ASCII and the system code page must not change other bytes.
std::string AsciiUpper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string WithoutLeadingSwitchMarks(const std::string& text) {
  const std::size_t start = text.find_first_not_of(" /-");
  return start == std::string::npos ? std::string() : text.substr(start);
}

ParsedCommandLine Failed(CommandLineFailure failure) {
  ParsedCommandLine parsed;
  parsed.failure = failure;
  return parsed;
}

ParsedCommandLine Mode(TRunMode runMode, int32_t hostWindow) {
  ParsedCommandLine parsed;
  parsed.runMode = runMode;
  parsed.hostWindow = hostWindow;
  return parsed;
}

}  // namespace

ParsedCommandLine ParseArguments(const std::vector<std::string>& args,
                                 const std::function<int32_t()>& foregroundWindow) {
  if (args.empty()) return Mode(rmConfig, 0);

  std::string first = AsciiUpper(args[0]);
  // A bare number is the handle of a preview window.
  if (const std::optional<int32_t> handle = ParseInteger(first)) return Mode(rmPreview, *handle);

  first = WithoutLeadingSwitchMarks(first);
  if (first.empty()) return Failed(CommandLineFailure::NoSwitchLetter);

  // The switch's argument follows a colon, or is the next command-line argument.
  std::string switchArgument;
  if (first.size() >= 2 && first[1] == ':') {
    switchArgument = first.substr(2);
  } else if (args.size() >= 2) {
    switchArgument = args[1];
  }

  // Only the first letter counts: /screensaver is /s.
  switch (first[0]) {
    case 'A':
    case 'L':
    case 'P': {
      const std::optional<int32_t> handle = ParseInteger(switchArgument);
      if (!handle) return Failed(CommandLineFailure::MissingWindowHandle);
      return Mode(first[0] == 'A' ? rmChangePassword : rmPreview, *handle);
    }
    case 'C': {
      if (switchArgument.empty()) return Mode(rmConfig, foregroundWindow ? foregroundWindow() : 0);
      // An owner that cannot be read still leaves the user a dialog, just without owner.
      return Mode(rmConfig, ParseInteger(switchArgument).value_or(0));
    }
    case 'S':
      return Mode(rmSaver, 0);
    default:
      return Mode(rmNone, 0);
  }
}

ParsedCommandLine ParseCommandLineText(std::string_view commandLine, const std::function<int32_t()>& foregroundWindow) {
  std::vector<std::string> words = SplitCommandLine(commandLine);
  if (!words.empty()) words.erase(words.begin());  // the program's own name
  return ParseArguments(words, foregroundWindow);
}

}  // namespace saver_host
