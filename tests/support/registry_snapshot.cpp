#include "support/registry_snapshot.h"

#include <algorithm>

#include "ui/wide_text.h"

// Wide throughout: a string's bytes are the UTF-16 the registry keeps, so a value in characters
// outside the system's code page is seen and put back exactly.
namespace test_support {

RawValue StringValue(const std::string& text, DWORD type) {
  const std::wstring wide = ui::Utf16(text);
  const auto* bytes = reinterpret_cast<const uint8_t*>(wide.c_str());
  return RawValue{type, std::vector<uint8_t>(bytes, bytes + (wide.size() + 1) * sizeof(wchar_t))};
}

RawValue DwordValue(uint32_t number) {
  RawValue value{REG_DWORD, std::vector<uint8_t>(4)};
  for (int i = 0; i < 4; ++i) value.bytes[i] = uint8_t(number >> (8 * i));
  return value;
}

std::string TextOf(const RawValue& value) {
  std::wstring text(value.bytes.size() / sizeof(wchar_t), L'\0');
  std::copy_n(value.bytes.begin(), text.size() * sizeof(wchar_t), reinterpret_cast<uint8_t*>(text.data()));
  if (auto end = text.find(L'\0'); end != std::wstring::npos) text.resize(end);
  return ui::Utf8(text);
}

bool KeyExists(const std::string& path) {
  return static_cast<bool>(ui::OpenRegistryKey(HKEY_CURRENT_USER, path, false));
}

std::optional<RawValue> ReadRaw(const std::string& path, const std::string& name) {
  const ui::UniqueHKey key = ui::OpenRegistryKey(HKEY_CURRENT_USER, path, false);
  if (!key.get()) return std::nullopt;
  DWORD type = 0, size = 0;
  const std::wstring wideName = ui::Utf16(name);
  if (RegQueryValueExW(key.get(), wideName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  RawValue value{type, std::vector<uint8_t>(size)};
  if (size > 0 &&
      RegQueryValueExW(key.get(), wideName.c_str(), nullptr, &type, value.bytes.data(), &size) != ERROR_SUCCESS) {
    throw std::runtime_error("cannot read " + path + "\\" + name);
  }
  value.bytes.resize(size);
  return value;
}

void WriteRaw(const std::string& path, const std::string& name, const RawValue& value) {
  const ui::UniqueHKey key = ui::OpenRegistryKey(HKEY_CURRENT_USER, path, true);
  if (!key.get() || RegSetValueExW(key.get(), ui::Utf16(name).c_str(), 0, value.type, value.bytes.data(),
                                   static_cast<DWORD>(value.bytes.size())) != ERROR_SUCCESS) {
    throw std::runtime_error("cannot write " + path + "\\" + name);
  }
}

void DeleteRaw(const std::string& path, const std::string& name) {
  const ui::UniqueHKey key = ui::OpenRegistryKey(HKEY_CURRENT_USER, path, false);
  if (key.get()) RegDeleteValueW(key.get(), ui::Utf16(name).c_str());
}

RegistrySnapshot::RegistrySnapshot(std::string path, std::string name)
    : path_(std::move(path)), name_(std::move(name)) {
  value_ = ReadRaw(path_, name_);
  // Walk up to the outermost key that does not exist yet: that is what a test may create.
  std::string probe = path_;
  while (!probe.empty() && !KeyExists(probe)) {
    missingRoot_ = probe;
    auto slash = probe.rfind('\\');
    probe = slash == std::string::npos ? std::string() : probe.substr(0, slash);
  }
}

RegistrySnapshot::~RegistrySnapshot() {
  if (!missingRoot_.empty()) {
    RegDeleteTreeW(HKEY_CURRENT_USER, ui::Utf16(missingRoot_).c_str());
    return;
  }
  if (value_) {
    try {
      WriteRaw(path_, name_, *value_);
    } catch (...) {
      // Nothing more a destructor can do; the next test's snapshot starts from what is there.
    }
  } else {
    DeleteRaw(path_, name_);
  }
}

}  // namespace test_support
