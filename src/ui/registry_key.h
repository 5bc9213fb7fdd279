#pragma once
// Opening one registry key, with or without creating it; an empty owner when that fails. Paths are UTF-8.
#include <windows.h>

#include <string>

#include "ui/wide_text.h"
#include "ui/win_handles.h"

namespace ui {

inline UniqueHKey OpenRegistryKey(HKEY root, const std::string& path, bool canCreate, REGSAM access = KEY_ALL_ACCESS) {
  HKEY key = nullptr;
  const std::wstring widePath = Utf16(path);
  const LONG status = canCreate ? RegCreateKeyExW(root, widePath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                                                  nullptr, &key, nullptr)
                                : RegOpenKeyExW(root, widePath.c_str(), 0, access, &key);
  return UniqueHKey(status == ERROR_SUCCESS ? key : nullptr);
}

}  // namespace ui
