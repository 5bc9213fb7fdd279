#pragma once
// Fixtures of the settings dialog tests: a fresh HKEY_CURRENT_USER, the dialog created as the
// program creates it (with or without a host window), and the errors the application reported.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/config_form.h"
#include "support/registry_sandbox.h"
#include "ui/window.h"

namespace config_test {

// A fresh, empty HKEY_CURRENT_USER for each test.
using test_support::RegistrySandbox;

// The settings key under the (sandboxed) HKEY_CURRENT_USER.
bool SettingsKeyExists();
void StoreDword(const char* name, int32_t value);
void StoreRaw(const char* name, DWORD type, const std::string& data);
std::optional<int32_t> StoredDword(const char* name);  // nullopt when absent or not a REG_DWORD
bool StoredValueExists(const char* name);
// Makes "Software\Quillmarsh" volatile, so the settings key can be neither opened nor created.
void BlockSettingsKey();

// Sets HostWindow for the dialog's creation and back to 0 afterwards.
class HostWindowSetting {
 public:
  explicit HostWindowSetting(int32_t value);
  ~HostWindowSetting();
};

// The dialog as RunConfig makes it, shown, with the application's error box replaced by a record.
class DialogUnderTest {
 public:
  DialogUnderTest();
  ~DialogUnderTest();

  config::TConfig& dialog() { return *dialog_; }
  HWND control(config::ControlId id) const { return dialog_->Control(id); }
  const std::vector<std::string>& errors() const { return *errors_; }
  std::string caption() const;
  int selection() const;
  bool closed() const { return !dialog_->Visible(); }

  void Click(config::ControlId button);
  void Select(int index);  // as the user picks an entry of the list

 private:
  std::shared_ptr<std::vector<std::string>> errors_ = std::make_shared<std::vector<std::string>>();
  std::unique_ptr<config::TConfig> dialog_;
};

// A plain top-level window of this process, as a host of the display settings would be.
class HostWindow {
 public:
  HostWindow();
  ~HostWindow();
  HWND handle() const { return window_.Handle(); }
  int32_t value() const;

 private:
  ui::Window window_;
};

void PumpMessages();

// The width of the icon a window shows (WM_GETICON with ICON_BIG or ICON_SMALL); 0 without one.
int ShownIconWidth(HWND window, WPARAM which);

}  // namespace config_test
