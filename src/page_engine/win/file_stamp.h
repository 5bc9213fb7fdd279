#pragma once
// The size and last write time of a file: enough to tell whether it was rewritten since.
#include <cstdint>
#include <optional>
#include <string>

namespace page_engine {

struct FileStamp {
  uint64_t size = 0;
  uint64_t lastWrite = 0;  // FILETIME ticks
  bool operator==(const FileStamp&) const = default;
};

// nullopt when the file does not exist or cannot be examined.
std::optional<FileStamp> ReadFileStamp(const std::string& path);

}  // namespace page_engine
