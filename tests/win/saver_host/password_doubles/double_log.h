#pragma once
// What the password library doubles share: their log and their instructions, both from the environment.
#include <windows.h>

#include <optional>
#include <string>

namespace password_double {

// Appends one line to the file named by DUSK_DOUBLE_LOG (nothing when it is not set).
void Log(const std::string& line);

// An environment variable of the process, if set.
std::optional<std::string> Setting(const char* name);

// The cursor's show count as ShowCursor keeps it (0 and above: visible).
int CursorShowCount();

// A window handle the way the program under test keeps it: a signed 32-bit number.
std::string HandleText(HWND window);

}  // namespace password_double
