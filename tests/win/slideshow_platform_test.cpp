// The slideshow's platform pieces on Wine: temporary names, exclusive file writing and the
// "Effect" setting in the real registry.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "settings/settings_key.h"
#include "settings/win/settings_store.h"
#include "slideshow/win/temp_file_name.h"
#include "support/registry_sandbox.h"
#include "ui/file_stream.h"
#include "ui/ui_error.h"
#include "ui/win_handles.h"

namespace {

// Checks temporary names, whole-file writing and the effect setting against the real file system
// and registry. The naming test keeps one name in use while it asks for two more. The setting
// tests start from a deleted key, store raw values through the system's own call and read them
// back with ReadEffect, so that the reader is tested on data it did not write.
bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::vector<uint8_t> ReadAll(const std::string& path) {
  // Binary mode keeps the carriage return and line feed bytes as they are. A file that cannot be
  // opened reads as empty.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(MakeTempFileName, GivesAFreshNameInTheTempDirectoryAndLeavesNoFile) {
  const std::string directory = slideshow::TemporaryFolder();
  // A name already taken in the folder: the platform's numbering passes over it.
  const std::string taken = slideshow::MakeTempFileName("tmp");
  // The file has to exist while both names below are made; it is deleted only after that.
  ui::SaveBytesToFile(taken, std::vector<uint8_t>{1});
  const std::string jpg = slideshow::MakeTempFileName("jpg");
  const std::string htm = slideshow::MakeTempFileName("htm");
  DeleteFileA(taken.c_str());
  // Cutting three characters removes the extension, so the stems are compared: the differing
  // extensions alone would make the full names unequal.
  EXPECT_NE(jpg.substr(0, jpg.size() - 3), taken.substr(0, taken.size() - 3)) << "a name in use is not given again";
  for (const std::string& path : {jpg, htm}) {
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    ASSERT_EQ(path.rfind(directory, 0), 0u) << path;
    const std::string name = path.substr(directory.size());
    EXPECT_TRUE(std::regex_match(name, std::regex("ins[0-9A-Fa-f]{1,4}\\.(jpg|htm)"))) << name;
    EXPECT_FALSE(FileExists(path));
    EXPECT_FALSE(FileExists(path.substr(0, path.size() - 3) + "tmp")) << "the reservation file is deleted";
  }
}

TEST(SaveBytesToFile, WritesExactlyAndRefusesAFileHeldOpen) {
  const std::string path = slideshow::MakeTempFileName("bin");
  const std::vector<uint8_t> first = {0, 1, 2, 255, '\r', '\n'};
  ui::SaveBytesToFile(path, first);
  EXPECT_EQ(ReadAll(path), first);
  // One byte over six: without emptying the file, five old bytes would remain behind the 9.
  const std::vector<uint8_t> shorter = {9};
  ui::SaveBytesToFile(path, shorter);
  EXPECT_EQ(ReadAll(path), shorter) << "an existing file is emptied first";
  {
    // The holder shares both reading and writing, so the refusal can come only from the exclusive
    // access the writer itself asks for.
    ui::UniqueFile holder(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder);
    EXPECT_THROW(ui::SaveBytesToFile(path, first), ui::UiError) << "opened for exclusive use";
  }
  DeleteFileA(path.c_str());
  EXPECT_THROW(ui::SaveBytesToFile("Z:\\no such folder\\x\\page.htm", first), ui::UiError);
}

class EffectSettingTest : public testing::Test {
 protected:
  void SetUp() override {
    // The program's sandbox: deleting the key below never touches the real settings.
    ASSERT_TRUE(test_support::InRegistrySandbox());
    RegDeleteTreeA(HKEY_CURRENT_USER, settings::SettingsKeyPath);
  }
  void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, settings::SettingsKeyPath); }
  // RegSetKeyValueA creates the key if it is missing, so a test can store a value straight after
  // SetUp. A failed assertion here leaves only this helper, not the calling test.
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
  // Starts at a count that is not expected, so a query that fails cannot pass for an empty key.
  DWORD values = 99;
  RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                   nullptr);
  RegCloseKey(key);
  EXPECT_EQ(values, 0u);
}

TEST_F(EffectSettingTest, StoredValuesAreUsedUnchanged) {
  // Neither -1 nor 0 is replaced by the default or forced into a range; only a missing value gives
  // 23.
  for (int32_t stored : {7, 30, -1, 0}) {
    Store(REG_DWORD, &stored, sizeof stored);
    EXPECT_EQ(settings::ReadEffect(), stored);
  }
}

TEST_F(EffectSettingTest, AValueOfTheWrongTypeRaisesAndLeavesTheEffect) {
  Store(REG_SZ, "7", 2);
  int32_t effect = 12345;  // not 0 or 23, which a faulty read could give
  EXPECT_THROW(effect = settings::ReadEffect(), ui::RegistryError);
  EXPECT_EQ(effect, 12345);
}
