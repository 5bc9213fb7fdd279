#include "slideshow/run_guard/win/temp_file_name.h"

#include <windows.h>

#include "ui/ui_error.h"

namespace slideshow {

std::string TemporaryFolder() {
  char directory[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathA(MAX_PATH, directory);
  if (length == 0 || length > MAX_PATH) {
    throw ui::UiError(ui::WithSystemMessage("No temporary directory", GetLastError()));
  }
  return directory;
}

std::string MakeTempFileName(const std::string& extension) {
  const std::string directory = TemporaryFolder();
  char name[MAX_PATH + 1] = {};
  if (GetTempFileNameA(directory.c_str(), "inst", 0, name) == 0) {
    throw ui::UiError(ui::WithSystemMessage("No temporary file name", GetLastError()));
  }
  // Only the name is wanted; the platform's empty reservation file goes again.
  SetFileAttributesA(name, 0);
  DeleteFileA(name);
  std::string path = name;
  path.resize(path.size() >= 3 ? path.size() - 3 : 0);
  return path + extension;
}

void DeleteTemporaryFile(const std::string& path) {
  if (path.empty()) return;
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(path.c_str());
}

}  // namespace slideshow
