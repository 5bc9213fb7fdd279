/*
 * Replaces a file's contents with the given bytes, looping until the last one is written.
 */
#include "ui/file_stream.h"

#include <algorithm>

#include <windows.h>

#include "ui/ui_error.h"
#include "ui/wide_text.h"
#include "ui/win_handles.h"

namespace ui {

void SaveBytesToFile(const std::string& path, std::span<const uint8_t> bytes) {
  UniqueFile file(
      CreateFileW(Utf16(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) throw UiError(WithSystemMessage("Cannot create file \"" + path + "\"", GetLastError()));
  size_t written = 0;
  while (written < bytes.size()) {
    // WriteFile counts in a DWORD, so each piece is at most 1 GiB: 2.5 GiB takes at least three
    // writes. An empty span leaves an empty file.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - written, 1u << 30));
    DWORD done = 0;
    if (!WriteFile(file.get(), bytes.data() + written, chunk, &done, nullptr) || done == 0) {
      throw UiError(WithSystemMessage("Cannot write file \"" + path + "\"", GetLastError()));
    }
    written += done;
  }
}

}  // namespace ui
