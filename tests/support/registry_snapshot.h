#pragma once
// Raw registry access under HKEY_CURRENT_USER and a snapshot that puts a value (and
// any key a test had to create for it) back exactly as it was, type and bytes included.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/registry_key.h"

namespace test_support {

struct RawValue {
  DWORD type = REG_NONE;
  std::vector<uint8_t> bytes;
  bool operator==(const RawValue&) const = default;
};

RawValue StringValue(const std::string& text, DWORD type = REG_SZ);  // with its terminator
RawValue DwordValue(uint32_t value);
std::string TextOf(const RawValue& value);  // the bytes up to the terminator

bool KeyExists(const std::string& path);
std::optional<RawValue> ReadRaw(const std::string& path, const std::string& name);
// Creates the key if needed; throws std::runtime_error when the registry refuses.
void WriteRaw(const std::string& path, const std::string& name, const RawValue& value);
void DeleteRaw(const std::string& path, const std::string& name);

// Remembers one value and the outermost missing key above it; the destructor restores both.
class RegistrySnapshot {
 public:
  RegistrySnapshot(std::string path, std::string name);
  ~RegistrySnapshot();
  RegistrySnapshot(const RegistrySnapshot&) = delete;
  RegistrySnapshot& operator=(const RegistrySnapshot&) = delete;

 private:
  std::string path_;
  std::string name_;
  std::optional<RawValue> value_;
  std::string missingRoot_;  // empty when the key existed
};

}  // namespace test_support
