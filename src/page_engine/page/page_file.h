#pragma once
// The files a navigation needs, read whole and at once (the show rewrites them for the next slide, so
// what is shown must not depend on reading them later), and the text of a page file. Paths and text
// are UTF-8.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace page_engine {

// The whole content of the file at `path` (UTF-8, on Windows too, whatever the system's code page).
// nullopt when it cannot be opened or read, or holds more than maxBytes.
std::optional<std::vector<uint8_t>> ReadLocalFile(const std::string& path, size_t maxBytes);

// A page file holds 8-bit text in the system's ANSI code page (on Windows; elsewhere UTF-8). A
// character of `pageText` that the code page cannot hold (a temporary folder "...\Temp\写真" on a
// Western system) is written as a numeric character reference, which the page reads back as that
// character; an '&' that would read as a reference is written as "&amp;". Everything else is
// written as it stands, so a page in the code page's characters is exactly its text.
std::string PageFileBytes(std::string_view pageText);
// The text of a page file as UTF-8 (references stay for the parser to decode).
std::string PageTextFromFile(std::string_view bytes);

}  // namespace page_engine
