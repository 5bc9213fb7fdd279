// Any command line the display settings (or anyone) may start the program with.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "saver_host/command_line.h"
#include "saver_host/integer_syntax.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = saver_host::ParseCommandLineText(text, [] { return int32_t(0x1234); });
  // A parse that failed never names a run mode.
  if (parsed.failure != saver_host::CommandLineFailure::None && parsed.runMode != saver_host::rmNone) __builtin_trap();
  (void)saver_host::ParseInteger(text);
  return 0;
}
