#include "ui/system_library.h"

#include <string>

namespace ui {
namespace {

using SetDefaultDllDirectoriesProc = BOOL(WINAPI*)(DWORD directoryFlags);

std::wstring SystemFolderPath(const wchar_t* fileName) {
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return std::wstring(folder, length) + L"\\" + fileName;
}

}  // namespace

void NarrowLibrarySearchToSystem() {
  // kernel32 is always loaded; the entry point is looked up because Windows 7 may lack it.
  auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesProc>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
  if (setDefault) setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

SystemLibrary::SystemLibrary(const wchar_t* fileName) {
  module_.reset(LoadLibraryExW(fileName, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
  // Without the loader update the flag is refused as invalid: the full path keeps the search out.
  if (!module_ && GetLastError() == ERROR_INVALID_PARAMETER) {
    const std::wstring path = SystemFolderPath(fileName);
    if (!path.empty()) module_.reset(LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
  }
}

}  // namespace ui
