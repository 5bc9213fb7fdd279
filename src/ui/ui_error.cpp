#include "ui/ui_error.h"

#include <windows.h>

namespace ui {

std::string WithSystemMessage(const std::string& text, unsigned long errorCode) {
  char buffer[512] = {};
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, errorCode, 0,
                                buffer, sizeof buffer, nullptr);
  while (length > 0 && (buffer[length - 1] == '\n' || buffer[length - 1] == '\r' || buffer[length - 1] == ' ')) {
    --length;
  }
  if (length == 0) return text + " (error " + std::to_string(errorCode) + ")";
  return text + ": " + std::string(buffer, length);
}

}  // namespace ui
