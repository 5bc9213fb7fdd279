#include "slideshow/run_guard/win/temp_file_name.h"

#include <windows.h>

#include "ui/ui_error.h"
#include "ui/wide_text.h"

namespace slideshow {
namespace {

// The wide calls: a folder named in characters outside the system's code page ("...\Temp\写真")
// comes back as it is, where the ANSI calls give '?' for them and no file can be made there.
std::wstring TemporaryFolderW() {
  wchar_t directory[MAX_PATH + 2] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, directory);
  if (length == 0 || length > MAX_PATH + 1) {
    throw ui::UiError(ui::WithSystemMessage("No temporary directory", GetLastError()));
  }
  return std::wstring(directory, length);
}

}  // namespace

std::string TemporaryFolder() { return ui::Utf8(TemporaryFolderW()); }

std::string MakeTempFileName(const std::string& extension) {
  const std::wstring directory = TemporaryFolderW();
  wchar_t name[MAX_PATH + 1] = {};
  if (GetTempFileNameW(directory.c_str(), L"inst", 0, name) == 0) {
    throw ui::UiError(ui::WithSystemMessage("No temporary file name", GetLastError()));
  }
  // Only the name is wanted; the platform's empty reservation file goes again.
  SetFileAttributesW(name, 0);
  DeleteFileW(name);
  std::wstring path = name;
  path.resize(path.size() >= 3 ? path.size() - 3 : 0);
  return ui::Utf8(path) + extension;
}

void DeleteTemporaryFile(const std::string& path) {
  if (path.empty()) return;
  const std::wstring widePath = ui::Utf16(path);
  SetFileAttributesW(widePath.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(widePath.c_str());
}

}  // namespace slideshow
