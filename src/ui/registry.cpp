/*
 * Reads, writes, lists and deletes the values of one registry key at a time, converting names and
 * texts to and from UTF-16. OpenKey sets the key that the other methods work on. Without a key,
 * lookups report nothing found, while ReadInteger and the writers throw. The Try readers return
 * nullopt for a missing value and throw RegistryError for a wrong type or a failed read;
 * ReadInteger and ReadStringValue build on them, the first throwing for a missing value and the
 * second giving an empty string.
 */
#include "ui/registry.h"

#include <vector>

#include "ui/registry_key.h"
#include "ui/ui_error.h"
#include "ui/wide_text.h"

namespace ui {
namespace {

std::string Quoted(const std::string& name) { return "'" + name + "'"; }

[[noreturn]] void ThrowInvalidType(const std::string& name) {
  throw RegistryError("Invalid data type for " + Quoted(name));
}

[[noreturn]] void ThrowFailedRead(const std::string& name, LONG status) {
  throw RegistryError(WithSystemMessage("Failed to get data for " + Quoted(name), status));
}

bool IsStringType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

// Strings go through the wide calls: the registry keeps UTF-16, and the ANSI calls would turn every
// character outside the system's code page into '?'.
LONG QueryValue(HKEY key, const std::string& name, DWORD* type, BYTE* data, DWORD* size) {
  return RegQueryValueExW(key, Utf16(name).c_str(), nullptr, type, data, size);
}

}  // namespace

Registry::Registry(HKEY root, REGSAM access) : root_(root), access_(access) {}

bool Registry::OpenKey(const std::string& path, bool canCreate) {
  // The result replaces the key held so far, so an attempt that yields none leaves the object
  // without an open key.
  key_ = OpenRegistryKey(root_, path, canCreate, access_);
  return static_cast<bool>(key_);
}

void Registry::CloseKey() { key_.reset(); }

bool Registry::ValueExists(const std::string& name) const {
  if (!key_) return false;
  // With no type, data or size asked for, this only tests presence; any failure counts as absent.
  return QueryValue(key_.get(), name, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

std::optional<int32_t> Registry::TryReadInteger(const std::string& name) const {
  if (!key_) return std::nullopt;
  DWORD type = 0;
  DWORD value = 0;
  DWORD size = sizeof value;
  const LONG status = QueryValue(key_.get(), name, &type, reinterpret_cast<BYTE*>(&value), &size);
  if (status == ERROR_FILE_NOT_FOUND) return std::nullopt;
  // Data longer than four bytes comes back as ERROR_MORE_DATA, while another type that fits is
  // read successfully. An 8-byte REG_QWORD is caught by the first test, a 2-byte REG_BINARY by the
  // second.
  if (status == ERROR_MORE_DATA || (status == ERROR_SUCCESS && (type != REG_DWORD || size != sizeof value))) {
    ThrowInvalidType(name);
  }
  if (status != ERROR_SUCCESS) ThrowFailedRead(name, status);
  // The bits are kept as they are: a stored 0xFFFFFFFF reads as -1, matching what WriteInteger
  // stores for -1.
  return static_cast<int32_t>(value);
}

int32_t Registry::ReadInteger(const std::string& name) const {
  if (std::optional<int32_t> value = TryReadInteger(name)) return *value;
  // Nullopt has two causes, no such value or no open key, and the error reported tells them apart.
  ThrowFailedRead(name, key_ ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_HANDLE);
}

void Registry::WriteInteger(const std::string& name, int32_t value) {
  DWORD data = static_cast<DWORD>(value);
  LONG status =
      key_ ? RegSetValueExW(key_.get(), Utf16(name).c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                            sizeof data)
           : ERROR_INVALID_HANDLE;
  if (status != ERROR_SUCCESS) throw RegistryError(WithSystemMessage("Failed to set data for " + Quoted(name), status));
}

std::optional<RegistryString> Registry::TryReadStringValue(const std::string& name) const {
  if (!key_) return std::nullopt;
  DWORD type = 0;
  DWORD size = 0;
  // Without a buffer the call reports just the type and the size in bytes.
  LONG status = QueryValue(key_.get(), name, &type, nullptr, &size);
  if (status == ERROR_FILE_NOT_FOUND) return std::nullopt;
  if (status != ERROR_SUCCESS) ThrowFailedRead(name, status);
  if (!IsStringType(type)) ThrowInvalidType(name);
  // The value may grow between the two calls; retry with the size the second call reports.
  std::vector<wchar_t> buffer;
  do {
    // Size is in bytes, the buffer in characters, with two to spare. "abcd" with its terminator is
    // 10 bytes, so 7 characters or 14 bytes are offered.
    buffer.resize(size / sizeof(wchar_t) + 2);
    size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    status = QueryValue(key_.get(), name, &type, reinterpret_cast<BYTE*>(buffer.data()), &size);
  } while (status == ERROR_MORE_DATA);
  if (status == ERROR_FILE_NOT_FOUND) return std::nullopt;  // deleted in between
  if (status != ERROR_SUCCESS) ThrowFailedRead(name, status);
  if (!IsStringType(type)) ThrowInvalidType(name);
  // An odd last byte is no character; stored strings normally carry their terminator, data without
  // one is taken as it is.
  std::wstring text(buffer.data(), size / sizeof(wchar_t));
  // Cuts at the first terminator, which drops the stored one and anything behind it.
  if (auto end = text.find(L'\0'); end != std::wstring::npos) text.resize(end);
  return RegistryString{Utf8(text), type};
}

RegistryString Registry::ReadStringValue(const std::string& name) const {
  if (!key_) return {};
  DWORD type = 0;
  DWORD size = 0;
  if (QueryValue(key_.get(), name, &type, nullptr, &size) != ERROR_SUCCESS) return {};
  // Answered before any type check, so a value of zero bytes reads as empty text whatever its
  // type, where a non-empty one of a non-string type throws.
  if (size == 0) return {"", type == REG_EXPAND_SZ ? DWORD(REG_EXPAND_SZ) : DWORD(REG_SZ)};
  return TryReadStringValue(name).value_or(RegistryString{});
}

void Registry::WriteStringValue(const std::string& name, const RegistryString& value) {
  const std::wstring text = Utf16(value.text);
  // The size includes the terminator: "abc" is stored as (3 + 1) * 2 = 8 bytes.
  LONG status = key_ ? RegSetValueExW(key_.get(), Utf16(name).c_str(), 0, value.type,
                                      reinterpret_cast<const BYTE*>(text.c_str()),
                                      static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)))
                     : ERROR_INVALID_HANDLE;
  if (status != ERROR_SUCCESS) throw RegistryError(WithSystemMessage("Failed to set data for " + Quoted(name), status));
}

std::vector<std::string> Registry::ValueNames() const {
  std::vector<std::string> names;
  if (!key_) return names;
  DWORD longest = 0;
  if (RegQueryInfoKeyW(key_.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &longest, nullptr,
                       nullptr, nullptr) != ERROR_SUCCESS) {
    return names;
  }
  // The longest name is reported without its terminator, hence the extra character.
  std::vector<wchar_t> name(longest + 1);
  for (DWORD index = 0;; ++index) {
    // Set afresh each time, because the call overwrites the room available with the length of the
    // name it found.
    DWORD length = static_cast<DWORD>(name.size());
    const LONG status = RegEnumValueW(key_.get(), index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_MORE_DATA) {
      // A longer name appeared meanwhile: make room and read this index again.
      name.resize(name.size() * 2);
      // Undoes the loop's increment; at index 0 the unsigned value wraps round and the increment
      // brings it back to 0.
      --index;
      continue;
    }
    // Normally the end of the list; another failure also stops here, and the names gathered so far
    // are returned.
    if (status != ERROR_SUCCESS) break;
    names.push_back(Utf8(std::wstring_view(name.data(), length)));
  }
  return names;
}

bool Registry::DeleteValue(const std::string& name) {
  if (!key_) return false;
  const LONG status = RegDeleteValueW(key_.get(), Utf16(name).c_str());
  // A value that was not there counts as deleted, so repeating the call still gives true.
  return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

}  // namespace ui
