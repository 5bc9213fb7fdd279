#include "double_log.h"

#include <cstdio>

namespace password_double {

std::optional<std::string> Setting(const char* name) {
  char buffer[1024];
  DWORD length = GetEnvironmentVariableA(name, buffer, sizeof buffer);
  if (length == 0 || length >= sizeof buffer) return std::nullopt;
  return std::string(buffer, length);
}

void Log(const std::string& line) {
  std::optional<std::string> path = Setting("DUSK_DOUBLE_LOG");
  if (!path) return;
  if (FILE* file = std::fopen(path->c_str(), "ab")) {
    std::fprintf(file, "%s\n", line.c_str());
    std::fclose(file);
  }
}

int CursorShowCount() {
  // ShowCursor answers with the new count; undo at once so the caller's state stays as it was.
  int count = ShowCursor(TRUE) - 1;
  ShowCursor(FALSE);
  return count;
}

std::string HandleText(HWND window) { return std::to_string(static_cast<int32_t>(reinterpret_cast<intptr_t>(window))); }

}  // namespace password_double
