// The "Effect" setting in the real registry (inside the program's sandbox).
#include <gtest/gtest.h>

#include <windows.h>

#include "settings/settings_key.h"
#include "settings/win/settings_store.h"
#include "support/registry_sandbox.h"
#include "ui/ui_error.h"

// Reads the effect setting back through the real registry after preparing its key by hand. Every
// test starts and ends with the key deleted, so each one sees either a first run or just the value
// it stored itself. The cases cover a missing value, stored numbers and a value of the wrong type.
class EffectSettingTest : public testing::Test {
 protected:
  void SetUp() override {
    // The program's sandbox: deleting the key below never touches the real settings.
    ASSERT_TRUE(test_support::InRegistrySandbox());
    RegDeleteTreeA(HKEY_CURRENT_USER, settings::SettingsKeyPath);
  }
  void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, settings::SettingsKeyPath); }
  static void Store(DWORD type, const void* data, DWORD size) {
    ASSERT_EQ(
        RegSetKeyValueA(HKEY_CURRENT_USER, settings::SettingsKeyPath, settings::kEffectValueName, type, data, size),
        ERROR_SUCCESS);
  }
};

TEST_F(EffectSettingTest, FirstRunUsesTheFadeAndLeavesAnEmptyKey) {
  EXPECT_EQ(settings::ReadEffect(), 23);
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, settings::SettingsKeyPath, 0, KEY_READ, &key), ERROR_SUCCESS);
  // A count no empty key would give, so the 0 expected below can only come from the query.
  DWORD values = 99;
  RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                   nullptr);
  RegCloseKey(key);
  EXPECT_EQ(values, 0u);
}

TEST_F(EffectSettingTest, StoredValuesAreUsedUnchanged) {
  // -1 and 0 are included to show that they are not replaced by the first-run effect, 23.
  for (int32_t stored : {7, 30, -1, 0}) {
    Store(REG_DWORD, &stored, sizeof stored);
    EXPECT_EQ(settings::ReadEffect(), stored);
  }
}

TEST_F(EffectSettingTest, AValueOfTheWrongTypeRaisesAndLeavesTheEffect) {
  Store(REG_SZ, "7", 2);
  int32_t effect = 12345;  // not 0 or 23, which a faulty read could give
  EXPECT_THROW(effect = settings::ReadEffect(), ui::RegistryError);
  // The exception leaves the expression before the assignment, so the variable keeps its old
  // number.
  EXPECT_EQ(effect, 12345);
}
