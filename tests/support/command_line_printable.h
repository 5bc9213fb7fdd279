#pragma once
// Command lines in test names and messages: control characters and high bytes as \xNN, so the
// names stay readable and usable as CTest filters.

#include <cstdio>
#include <string>
#include <string_view>

inline std::string PrintableCommandLine(std::string_view text) {
  std::string shown;
  for (char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code >= 127) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", code);
      shown += escaped;
    } else {
      shown += c;
    }
  }
  return shown;
}
