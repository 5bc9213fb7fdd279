/*
 * Takes a file's size and last write time from one attribute query, without opening the file.
 */
#include "page_engine/win/file_stamp.h"

#include <windows.h>

#include "ui/wide_text.h"

namespace page_engine {

std::optional<FileStamp> ReadFileStamp(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(ui::Utf16(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  FileStamp stamp;
  // Widened to 64 bits before the shift: high 1 and low 5 give 4294967301.
  stamp.size = (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  stamp.lastWrite = (uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
  return stamp;
}

}  // namespace page_engine
