#pragma once
// The registry wrapper: one key at a time under a root, always opened with the access it was made
// with (full access by default, also for reading). Reads come in two forms: TryRead... gives nothing
// for a missing key or value, Read... follows the class library it stands in for. Both raise
// RegistryError for a value of the wrong type; failed writes raise it too. Names and strings are
// UTF-8: what is read comes back exactly as it was stored, whatever the system's code page.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/win_handles.h"

namespace ui {

struct RegistryString {
  std::string text;
  DWORD type = REG_SZ;  // REG_SZ or REG_EXPAND_SZ: which one was read
};

class Registry {
 public:
  explicit Registry(HKEY root = HKEY_CURRENT_USER, REGSAM access = KEY_ALL_ACCESS);

  // Opens `path` under the root; with `canCreate` a missing key is created. False when it fails.
  bool OpenKey(const std::string& path, bool canCreate);
  void CloseKey();
  bool HasOpenKey() const { return static_cast<bool>(key_); }

  // False also when no key is open. "" names the key's default value.
  bool ValueExists(const std::string& name) const;

  // A REG_DWORD of four bytes; nothing when the key or the value does not exist.
  std::optional<int32_t> TryReadInteger(const std::string& name) const;
  // The same, but a missing key or value raises RegistryError too.
  int32_t ReadInteger(const std::string& name) const;
  void WriteInteger(const std::string& name, int32_t value);

  // REG_SZ or REG_EXPAND_SZ (not expanded), also without data; nothing when the key or the value
  // does not exist.
  std::optional<RegistryString> TryReadStringValue(const std::string& name) const;
  // As the class library reads a string: a missing value, and a value without data whatever its
  // type, read as "".
  RegistryString ReadStringValue(const std::string& name) const;
  std::string ReadString(const std::string& name) const { return ReadStringValue(name).text; }
  void WriteString(const std::string& name, const std::string& text) { WriteStringValue(name, {text, REG_SZ}); }
  void WriteExpandString(const std::string& name, const std::string& text) {
    WriteStringValue(name, {text, REG_EXPAND_SZ});
  }
  void WriteStringValue(const std::string& name, const RegistryString& value);

  // The names of the open key's values (none without a key).
  std::vector<std::string> ValueNames() const;
  // Removes a value; false when it could not be removed (a value that does not exist is no failure).
  bool DeleteValue(const std::string& name);

 private:
  HKEY root_;
  REGSAM access_;
  UniqueHKey key_;
};

}  // namespace ui
