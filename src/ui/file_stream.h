#pragma once
// Writing a whole file at once, as the class library's streams do: created or emptied, opened for
// exclusive use, and written completely or an error is raised.
#include <cstdint>
#include <span>
#include <string>

namespace ui {

// Throws UiError ("Cannot create file ...") when the file cannot be opened or fully written.
void SaveBytesToFile(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace ui
