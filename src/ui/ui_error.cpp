#include "ui/ui_error.h"

#include <windows.h>

#include <iterator>

#include "ui/wide_text.h"

namespace ui {

std::string WithSystemMessage(const std::string& text, unsigned long errorCode) {
  // Wide: the system's message in the user's language, whatever the code page for non-Unicode programs.
  wchar_t buffer[512] = {};
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, errorCode, 0,
                                buffer, static_cast<DWORD>(std::size(buffer)), nullptr);
  while (length > 0 && (buffer[length - 1] == L'\n' || buffer[length - 1] == L'\r' || buffer[length - 1] == L' ')) {
    --length;
  }
  if (length == 0) return text + " (error " + std::to_string(errorCode) + ")";
  return text + ": " + Utf8(std::wstring_view(buffer, length));
}

}  // namespace ui
