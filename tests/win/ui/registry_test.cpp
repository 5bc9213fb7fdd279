// The registry wrapper against Wine's real registry.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/registry.h"
#include "ui/ui_error.h"

namespace {

// Runs the registry wrapper on a key of its own under HKEY_CURRENT_USER, which is deleted before
// and after each test. Raw system calls store values for the wrapper to read and look at what it
// has written, so a mistake made alike in its reading and writing would still show. The tests
// begin with opening and round trips, go on to characters outside the code page and to errors, and
// end with a table that puts the same stored data through integer and string reads.
constexpr char kTestKey[] = "Software\\Quillmarsh Tests\\Registry";

class RegistryTest : public testing::Test {
 protected:
  // Deleting beforehand too clears what an interrupted run may have left. The result is ignored
  // because the key is often absent.
  void SetUp() override { RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey); }
  void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey); }

  // Creates the key if needed and stores the bytes unchecked, so type and size may disagree. Null
  // data with size 0 stores a value without data. A failed assertion returns from this helper
  // only.
  static void SetRaw(const char* name, DWORD type, const void* data, DWORD size) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kTestKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    RegCloseKey(key);
  }
  static DWORD RawType(const char* name) {
    // Stays REG_NONE if the value cannot be read, so a missing value does not match the types the
    // tests expect.
    DWORD type = 0;
    RegGetValueA(HKEY_CURRENT_USER, kTestKey, name, RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr, nullptr);
    return type;
  }
};

}  // namespace

TEST_F(RegistryTest, OpensWithOrWithoutCreating) {
  ui::Registry registry;
  EXPECT_FALSE(registry.OpenKey(kTestKey, false));
  EXPECT_FALSE(registry.HasOpenKey());
  // Asking without an open key answers false, while the writes tested further down raise.
  EXPECT_FALSE(registry.ValueExists("Effect"));
  EXPECT_TRUE(registry.OpenKey(kTestKey, true));
  // A second object opens the key without permission to create it, which works only if the first
  // one really made it.
  ui::Registry again;
  EXPECT_TRUE(again.OpenKey(kTestKey, false)) << "the key was created";
}

TEST_F(RegistryTest, ReadsAndWritesIntegersAndStrings) {
  ui::Registry registry;
  ASSERT_TRUE(registry.OpenKey(kTestKey, true));
  // A negative number shows that the sign survives: -1 is stored as the DWORD 0xFFFFFFFF and must
  // come back as -1.
  registry.WriteInteger("Number", -1);
  EXPECT_TRUE(registry.ValueExists("Number"));
  EXPECT_EQ(registry.ReadInteger("Number"), -1);
  EXPECT_EQ(RawType("Number"), DWORD(REG_DWORD));

  // The empty name stands for the key's default value.
  registry.WriteString("", "C:\\sounds\\click.wav");
  EXPECT_EQ(registry.ReadStringValue("").text, "C:\\sounds\\click.wav");
  EXPECT_EQ(registry.ReadStringValue("").type, DWORD(REG_SZ));

  registry.WriteExpandString("Expand", "%SystemRoot%\\media\\start.wav");
  const ui::RegistryString expand = registry.ReadStringValue("Expand");
  EXPECT_EQ(expand.text, "%SystemRoot%\\media\\start.wav") << "read unexpanded";
  EXPECT_EQ(expand.type, DWORD(REG_EXPAND_SZ));
  EXPECT_EQ(RawType("Expand"), DWORD(REG_EXPAND_SZ));
}

// Names and strings in characters outside the system's code page (Wine's here is Western): stored
// as those characters, read back as written, whatever wrote them.
TEST_F(RegistryTest, KeepsEveryCharacterOfNamesAndStrings) {
  // Narrow strings are UTF-8 here: the bytes E5 BC A0 are U+5F20 in the wide form below. The note
  // lies beyond U+FFFF and takes two wchar_t units on Windows, so surrogate pairs are covered as
  // well.
  const std::string path = "C:\\Users\\\xE5\xBC\xA0\xE4\xBC\x9F\\\xF0\x9F\x8E\xB5 click.wav";  // 张伟, a note
  const std::wstring widePath = L"C:\\Users\\\u5F20\u4F1F\\\U0001F3B5 click.wav";
  const std::string name = "\xE5\x90\x8D";  // 名
  ui::Registry registry;
  ASSERT_TRUE(registry.OpenKey(kTestKey, true));
  registry.WriteExpandString(name, path);

  wchar_t stored[64] = {};
  // The size is in bytes, not characters, as RegGetValueW expects.
  DWORD size = sizeof stored, type = 0;
  // Read through the wide call and not the wrapper, so a wrong conversion that merely undoes
  // itself on reading would be caught.
  ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"Software\\Quillmarsh Tests\\Registry", L"\u540D",
                         RRF_RT_ANY | RRF_NOEXPAND, &type, stored, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(std::wstring(stored), widePath);
  EXPECT_EQ(type, DWORD(REG_EXPAND_SZ));

  const ui::RegistryString read = registry.ReadStringValue(name);
  EXPECT_EQ(read.text, path);
  EXPECT_EQ(read.type, DWORD(REG_EXPAND_SZ));
  EXPECT_EQ(registry.ValueNames(), std::vector<std::string>{name});
  EXPECT_TRUE(registry.DeleteValue(name));
  EXPECT_FALSE(registry.ValueExists(name));
}

TEST_F(RegistryTest, WrongTypesRaiseAndEmptyDataReadsAsEmptyText) {
  // The two bytes are the digit and its terminating zero.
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
  // Without data, ReadStringValue does not object to the type, although the three binary bytes
  // above raise. TryReadStringValue is stricter: the table in the last test expects an error for
  // the same empty values.
  EXPECT_EQ(registry.ReadStringValue("EmptyBinary").text, "");
  EXPECT_EQ(registry.ReadStringValue("EmptyDword").text, "");
  try {
    // That this raises is already asserted above; the repeat is there to look at the message,
    // which must name the value.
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

// The optional form: nothing when the key or the value is missing, an error for the wrong type, the
// value otherwise; each case is read both as an integer and as a string.
TEST_F(RegistryTest, OptionalReadsGiveNothingForMissingAndRaiseForTheWrongType) {
  // What an optional read should do: return nullopt, raise RegistryError or return the value.
  enum class Outcome { Nothing, Error, Value };
  struct Case {
    const char* what;
    bool keyExists;
    bool valueExists;
    DWORD type;
    std::string data;
    Outcome integer;
    // Compared only when integer is Outcome::Value; elsewhere it is a filler, as text is for the
    // string read.
    int32_t integerValue;
    Outcome string;
    const char* text;
  };
  // The bytes of 0xFFFFFFFB, lowest first, which is -5 as a signed 32-bit number.
  const std::string minusFive("\xFB\xFF\xFF\xFF", 4);
  // Lengths are given explicitly because a plain literal would stop at the first zero byte:
  // "%TEMP%" with its terminator is 7 bytes, and the short integer is 2 bytes where a DWORD needs
  // 4. The four-byte binary has the same data as the integer case, so only its type can cause the
  // error.
  const Case cases[] = {
      {"missing key", false, false, REG_NONE, "", Outcome::Nothing, 0, Outcome::Nothing, ""},
      {"missing value", true, false, REG_NONE, "", Outcome::Nothing, 0, Outcome::Nothing, ""},
      {"integer", true, true, REG_DWORD, minusFive, Outcome::Value, -5, Outcome::Error, ""},
      {"short integer", true, true, REG_DWORD, std::string("\x01\x00", 2), Outcome::Error, 0, Outcome::Error, ""},
      {"integer without data", true, true, REG_DWORD, "", Outcome::Error, 0, Outcome::Error, ""},
      {"string", true, true, REG_SZ, std::string("7\0", 2), Outcome::Error, 0, Outcome::Value, "7"},
      {"expandable string", true, true, REG_EXPAND_SZ, std::string("%TEMP%\0", 7), Outcome::Error, 0, Outcome::Value,
       "%TEMP%"},
      {"string without data", true, true, REG_SZ, "", Outcome::Error, 0, Outcome::Value, ""},
      {"binary of four bytes", true, true, REG_BINARY, minusFive, Outcome::Error, 0, Outcome::Error, ""},
      {"binary without data", true, true, REG_BINARY, "", Outcome::Error, 0, Outcome::Error, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one key and the fixture cleans up only around the whole test, so each case
    // must clear what the one before it stored.
    RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey);
    // SetRaw makes the key along with the value, so only the case of a key without the value has
    // to create it separately.
    if (c.valueExists) {
      SetRaw("Value", c.type, c.data.data(), static_cast<DWORD>(c.data.size()));
    } else if (c.keyExists) {
      ui::Registry creator;
      ASSERT_TRUE(creator.OpenKey(kTestKey, true));
    }
    ui::Registry registry;
    ASSERT_EQ(registry.OpenKey(kTestKey, false), c.keyExists);

    switch (c.integer) {
      case Outcome::Nothing:
        EXPECT_EQ(registry.TryReadInteger("Value"), std::nullopt);
        break;
      case Outcome::Error:
        EXPECT_THROW(registry.TryReadInteger("Value"), ui::RegistryError);
        break;
      case Outcome::Value:
        EXPECT_EQ(registry.TryReadInteger("Value"), c.integerValue);
        EXPECT_EQ(registry.ReadInteger("Value"), c.integerValue) << "both forms read alike";
        break;
    }
    switch (c.string) {
      case Outcome::Nothing:
        EXPECT_EQ(registry.TryReadStringValue("Value"), std::nullopt);
        break;
      case Outcome::Error:
        EXPECT_THROW(registry.TryReadStringValue("Value"), ui::RegistryError);
        break;
      case Outcome::Value: {
        const std::optional<ui::RegistryString> read = registry.TryReadStringValue("Value");
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->text, c.text);
        // The type must come back with the text, since it is what tells an expandable string from
        // a plain one.
        EXPECT_EQ(read->type, c.type);
        break;
      }
    }
    // Covers a missing key as well as a missing value: where the optional read returns nullopt,
    // ReadInteger must raise.
    if (c.integer == Outcome::Nothing) {
      EXPECT_THROW(registry.ReadInteger("Value"), ui::RegistryError) << "the throwing form raises for missing too";
    }
  }
}
