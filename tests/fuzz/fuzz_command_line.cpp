// Any command line the display settings (or anyone) may start the program with. Two properties:
// every number the integer syntax accepts reads back the same from either notation, and every
// accepted command line selects a run path whose window handle came from the text itself (or,
// for the settings without a handle, from the window in front).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "saver_host/command_line.h"
#include "saver_host/command_line_split.h"
#include "saver_host/integer_syntax.h"

namespace {

using namespace saver_host;

constexpr int32_t kWindowInFront = 0x1234;

void Fail(const char* what) {
  std::fprintf(stderr, "property broken: %s\n", what);
  __builtin_trap();
}

std::string Hex(uint32_t pattern, const char* prefix, const char* format) {
  char digits[16];
  std::snprintf(digits, sizeof digits, format, pattern);
  return prefix + std::string(digits);
}

void CheckIntegerSyntax(std::string_view text) {
  const std::optional<int32_t> value = ParseInteger(text);
  if (!value) return;
  const uint32_t pattern = static_cast<uint32_t>(*value);
  if (ParseInteger(std::to_string(*value)) != value) Fail("decimal notation reads back differently");
  if (ParseInteger(Hex(pattern, "$", "%08X")) != value) Fail("$ notation reads back differently");
  if (ParseInteger(Hex(pattern, "0x", "%x")) != value) Fail("0x notation reads back differently");
}

// Every handle the text could name: each argument, and whatever follows a colon in it.
std::set<int32_t> HandlesInText(std::string_view commandLine) {
  std::set<int32_t> handles;
  const auto words = SplitCommandLine(commandLine);
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (const auto handle = ParseInteger(word)) handles.insert(*handle);
    for (size_t colon = word.find(':'); colon != std::string::npos; colon = word.find(':', colon + 1)) {
      if (const auto handle = ParseInteger(std::string_view(word).substr(colon + 1))) handles.insert(*handle);
    }
  }
  return handles;
}

void CheckCommandLine(std::string_view text) {
  int asked = 0;
  const ParsedCommandLine parsed = ParseCommandLineText(text, [&] {
    ++asked;
    return kWindowInFront;
  });
  if (asked > 1) Fail("the window in front asked more than once");
  if (asked && parsed.runMode != rmConfig) Fail("the window in front asked for another run mode than the settings");
  if (parsed.failure != CommandLineFailure::None) {
    if (parsed.runMode != rmNone || parsed.hostWindow != 0) Fail("a failed parse names a run mode or a window");
    return;
  }
  switch (parsed.runMode) {
    case rmPreview:
    case rmChangePassword:
      if (!HandlesInText(text).count(parsed.hostWindow)) Fail("a host window that is not in the text");
      break;
    case rmConfig:
      if (asked) {
        if (parsed.hostWindow != kWindowInFront) Fail("the settings' owner is not the window in front");
      } else if (parsed.hostWindow != 0 && !HandlesInText(text).count(parsed.hostWindow)) {
        Fail("the settings' owner is neither none nor in the text");
      }
      break;
    default:
      if (parsed.hostWindow != 0) Fail("a run without host window names one");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckIntegerSyntax(text);
  CheckCommandLine(text);
  return 0;
}
