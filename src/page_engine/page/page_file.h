#pragma once
// Reads the files a navigation needs, whole and at once: the show rewrites them for the next
// slide, so what is shown must not depend on reading them later.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace page_engine {

// The whole content of the file at `path` (an 8-bit path; an ANSI path on Windows). nullopt when
// it cannot be opened or read, or holds more than maxBytes.
std::optional<std::vector<uint8_t>> ReadLocalFile(const std::string& path, size_t maxBytes);

}  // namespace page_engine
