/*
 * Drives the settings dialog in tests: it prepares and checks the stored settings, clicks through
 * the dialog and reads what its windows show. The registry helpers open the key anew on each call
 * and close it again, so they follow whatever HKEY_CURRENT_USER points to at that moment. Dialog
 * actions are sent as window messages and followed by a pump of the application's messages. A host
 * window's value has to be set before the dialog is created.
 */
#include "support/config/config_test_support.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include "saver_host/run_values.h"
#include "settings/settings_key.h"
#include "ui/application.h"

namespace config_test {
namespace {

// Gives null for a refused key as well as a missing one, so the readers below report both as
// absent. The caller closes the key.
HKEY OpenSettingsKey() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, settings::SettingsKeyPath, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
    return nullptr;
  }
  return key;
}

// Opens the key if it is already there. ASSERT_EQ needs a void function, so a failure is recorded
// here and StoreRaw stops on the null key.
HKEY CreateSettingsKey() {
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, settings::SettingsKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  return key;
}

}  // namespace

bool SettingsKeyExists() {
  HKEY key = OpenSettingsKey();
  if (key) RegCloseKey(key);
  return key != nullptr;
}

// The cast keeps the bits: -1 is stored as 0xFFFFFFFF, and StoredDword casts it back to -1.
void StoreDword(const char* name, int32_t value) {
  DWORD data = static_cast<DWORD>(value);
  StoreRaw(name, REG_DWORD, std::string(reinterpret_cast<const char*>(&data), sizeof data));
}

// The bytes are stored exactly as given; a REG_SZ needs its closing null inside `data`, since
// size() does not count the implicit one.
void StoreRaw(const char* name, DWORD type, const std::string& data) {
  HKEY key = CreateSettingsKey();
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(
      RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(data.data()), static_cast<DWORD>(data.size())),
      ERROR_SUCCESS);
  RegCloseKey(key);
}

std::optional<int32_t> StoredDword(const char* name) {
  HKEY key = OpenSettingsKey();
  if (!key) return std::nullopt;
  DWORD type = 0, data = 0, size = sizeof data;
  // The buffer holds four bytes, so a longer value fails with ERROR_MORE_DATA and ends as nullopt.
  LONG status = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || type != REG_DWORD) return std::nullopt;
  return static_cast<int32_t>(data);
}

bool StoredValueExists(const char* name) {
  HKEY key = OpenSettingsKey();
  if (!key) return false;
  LONG status = RegQueryValueExA(key, name, nullptr, nullptr, nullptr, nullptr);
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

void BlockSettingsKey() {
  HKEY software = nullptr, maker = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &software, nullptr),
            ERROR_SUCCESS);
  // Windows refuses a lasting key below a volatile one. The option counts only when the key is
  // created; an existing key is merely opened, so this needs a fresh sandbox.
  ASSERT_EQ(RegCreateKeyExA(software, "Quillmarsh", 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &maker,
                            nullptr),
            ERROR_SUCCESS);
  RegCloseKey(maker);
  RegCloseKey(software);
  HKEY settingsKey = nullptr;
  ASSERT_NE(RegCreateKeyExA(HKEY_CURRENT_USER, settings::SettingsKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &settingsKey, nullptr),
            ERROR_SUCCESS)
      << "a volatile parent should refuse the settings key";
}

HostWindowSetting::HostWindowSetting(int32_t value) { saver_host::HostWindow = value; }
HostWindowSetting::~HostWindowSetting() { saver_host::HostWindow = 0; }

DialogUnderTest::DialogUnderTest() {
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&classes);
  ui::Application& application = ui::Application::Instance();
  application.Initialize();
  // Set before the dialog exists, so errors during its creation are recorded too. The lambda holds
  // its own share of the record.
  application.SetErrorReporter([errors = errors_](const std::string& text) { errors->push_back(text); });
  dialog_ = std::make_unique<config::TConfig>();
  dialog_->Create();
  dialog_->Show();
  PumpMessages();
}

DialogUnderTest::~DialogUnderTest() {
  // The dialog goes first, while errors from its destruction still reach the record.
  dialog_.reset();
  ui::Application::Instance().SetErrorReporter(nullptr);
  PumpMessages();
}

std::string DialogUnderTest::caption() const {
  char text[256] = {};
  GetWindowTextA(dialog_->Handle(), text, sizeof text);
  return text;
}

int DialogUnderTest::selection() const {
  // CB_ERR, which is -1, when nothing is selected.
  return static_cast<int>(SendMessageA(control(config::ControlId::comboEffekt), CB_GETCURSEL, 0, 0));
}

void DialogUnderTest::Click(config::ControlId button) {
  // SendMessage returns only after the click is handled; the pump then takes care of messages
  // posted meanwhile.
  SendMessageA(control(button), BM_CLICK, 0, 0);
  PumpMessages();
}

void DialogUnderTest::Select(int index) {
  SendMessageA(control(config::ControlId::comboEffekt), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

HostWindow::HostWindow() {
  window_.Create({"ConfigTestHost"}, {.caption = "Display settings",
                                      .style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                      .x = 40,
                                      .y = 40,
                                      .width = 300,
                                      .height = 200});
  PumpMessages();
}

HostWindow::~HostWindow() {
  window_.Destroy();
  PumpMessages();
}

// Window handles have 32 significant bits even in 64-bit programs, so the narrowing loses nothing.
int32_t HostWindow::value() const { return static_cast<int32_t>(reinterpret_cast<intptr_t>(handle())); }

void PumpMessages() { ui::Application::Instance().ProcessMessages(); }

int ShownIconWidth(HWND window, WPARAM which) {
  auto icon = reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, which, 0));
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return 0;
  BITMAP bitmap{};
  // GetIconInfo hands out new bitmaps that the caller must delete, while the icon stays the
  // window's. A monochrome icon has no colour bitmap, so its mask gives the width.
  GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return bitmap.bmWidth;
}

}  // namespace config_test
