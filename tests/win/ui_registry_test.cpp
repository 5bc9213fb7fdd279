// The registry wrapper against Wine's real registry.
#include <gtest/gtest.h>

#include <windows.h>

#include "ui/registry.h"
#include "ui/ui_error.h"

namespace {

// One side of each exchange goes through ui::Registry and the other, where the stored form
// matters, through plain Win32 calls, so that a mistake made alike in reading and writing would
// still show. SetRaw plants values of chosen type and size, and RawType tells which type was
// really stored. All tests share this one key under HKEY_CURRENT_USER, and the fixture deletes it
// around each of them.
constexpr char kTestKey[] = "Software\\Quillmarsh Tests\\Registry";

class RegistryTest : public testing::Test {
 protected:
  // Clears what an interrupted run may have left; the result is ignored because the key is
  // normally absent.
  void SetUp() override { RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey); }
  void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey); }

  static void SetRaw(const char* name, DWORD type, const void* data, DWORD size) {
    HKEY key;
    // Creates the key when it is absent, so values can be planted before any Registry object opens
    // it.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kTestKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    RegCloseKey(key);
  }
  static DWORD RawType(const char* name) {
    DWORD type = 0;
    // RRF_NOEXPAND keeps a REG_EXPAND_SZ value from being expanded and reported as a plain string.
    // For a missing value the type stays 0.
    RegGetValueA(HKEY_CURRENT_USER, kTestKey, name, RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr, nullptr);
    return type;
  }
};

}  // namespace

TEST_F(RegistryTest, OpensWithOrWithoutCreating) {
  ui::Registry registry;
  EXPECT_FALSE(registry.OpenKey(kTestKey, false));
  EXPECT_FALSE(registry.HasOpenKey());
  // With no key open, asking for a value answers false, whereas writing raises.
  EXPECT_FALSE(registry.ValueExists("Effect"));
  EXPECT_TRUE(registry.OpenKey(kTestKey, true));
  ui::Registry again;
  EXPECT_TRUE(again.OpenKey(kTestKey, false)) << "the key was created";
}

TEST_F(RegistryTest, ReadsAndWritesIntegersAndStrings) {
  ui::Registry registry;
  ASSERT_TRUE(registry.OpenKey(kTestKey, true));
  // A negative number shows that the sign survives storage as an unsigned DWORD: -1 is kept as
  // 0xFFFFFFFF.
  registry.WriteInteger("Number", -1);
  EXPECT_TRUE(registry.ValueExists("Number"));
  EXPECT_EQ(registry.ReadInteger("Number"), -1);
  EXPECT_EQ(RawType("Number"), DWORD(REG_DWORD));

  // The empty name addresses the key's default value.
  registry.WriteString("", "C:\\sounds\\click.wav");
  EXPECT_EQ(registry.ReadStringValue("").text, "C:\\sounds\\click.wav");
  EXPECT_EQ(registry.ReadStringValue("").type, DWORD(REG_SZ));

  registry.WriteExpandString("Expand", "%SystemRoot%\\media\\start.wav");
  const ui::RegistryString expand = registry.ReadStringValue("Expand");
  EXPECT_EQ(expand.text, "%SystemRoot%\\media\\start.wav") << "read unexpanded";
  EXPECT_EQ(expand.type, DWORD(REG_EXPAND_SZ));
  EXPECT_EQ(RawType("Expand"), DWORD(REG_EXPAND_SZ));
}

TEST_F(RegistryTest, WrongTypesRaiseAndEmptyDataReadsAsEmptyText) {
  // The size of 2 counts the digit and its terminating null.
  SetRaw("Text", REG_SZ, "7", 2);
  const DWORD number = 7;
  SetRaw("Number", REG_DWORD, &number, sizeof number);
  const uint8_t binary[] = {1, 2, 3};
  SetRaw("Binary", REG_BINARY, binary, sizeof binary);
  SetRaw("EmptyBinary", REG_BINARY, nullptr, 0);
  SetRaw("EmptyDword", REG_DWORD, nullptr, 0);

  ui::Registry registry;
  ASSERT_TRUE(registry.OpenKey(kTestKey, false));
  EXPECT_THROW(registry.ReadInteger("Text"), ui::RegistryError);
  EXPECT_THROW(registry.ReadInteger("Binary"), ui::RegistryError);
  EXPECT_THROW(registry.ReadInteger("EmptyDword"), ui::RegistryError);
  EXPECT_THROW(registry.ReadStringValue("Number"), ui::RegistryError);
  EXPECT_THROW(registry.ReadStringValue("Binary"), ui::RegistryError);
  EXPECT_EQ(registry.ReadStringValue("EmptyBinary").text, "");
  // Empty data reads as text whatever its type, while the four bytes of Number, also a REG_DWORD,
  // raise. ReadInteger makes no such allowance and refuses EmptyDword.
  EXPECT_EQ(registry.ReadStringValue("EmptyDword").text, "");
  try {
    // That this call throws is checked above; it is repeated to see that the message names the
    // value.
    registry.ReadInteger("Text");
  } catch (const ui::RegistryError& error) {
    EXPECT_STREQ(error.what(), "Invalid data type for 'Text'");
  }
}

TEST_F(RegistryTest, WritesWithoutAnOpenKeyRaise) {
  ui::Registry registry;
  EXPECT_THROW(registry.WriteInteger("Effect", 1), ui::RegistryError);
  EXPECT_THROW(registry.WriteString("Effect", "x"), ui::RegistryError);
}
