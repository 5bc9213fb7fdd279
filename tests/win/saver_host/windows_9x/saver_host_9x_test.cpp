// The screen-saver password check as Windows 9x runs it: when it asks the system's library, what it
// makes of the answer, and the cursor and mouse origin around the dialog. PASSWORD.CPL is a double
// placed into the system directory for each test.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "saver_host/run_values.h"
#include "saver_host/win/host_services.h"
#include "saver_host/win/os_version.h"
#include "support/password_doubles.h"
#include "support/registry_snapshot.h"

using namespace saver_host;
using namespace saver_test;
using namespace test_support;

namespace {

constexpr char kWithEntry[] = "password_cpl_double.dll";
constexpr char kWithoutEntry[] = "password_cpl_without_entry.dll";
constexpr POINT kStart{100, 120};
constexpr POINT kWhereTheHandMoved{300, 310};  // where the double leaves the cursor
constexpr ScreenPoint kUntouchedOrigin{-77, -88};

std::string HandleText(HWND window) { return std::to_string(static_cast<int32_t>(reinterpret_cast<intptr_t>(window))); }

int CursorShowCount() {
  int count = ShowCursor(TRUE) - 1;
  ShowCursor(FALSE);
  return count;
}

struct CheckCase {
  const char* name;
  std::optional<RawValue> usePassword;
  const char* library;  // the file installed as PASSWORD.CPL; empty for none
  const char* answer;   // what the double returns
  bool expectedResult;
  bool expectAsked;
  bool expectOriginReset;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class PasswordCheck9x : public testing::TestWithParam<CheckCase> {
 protected:
  void SetUp() override {
    ASSERT_FALSE(IsWinNT());
    // A window of our own in front, as the saver's would be; the library is handed the foreground window.
    window_ =
        CreateWindowExA(0, "STATIC", "front", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
    SetForegroundWindow(window_);
    ShowCursor(FALSE);  // hidden, as the running saver keeps it
    SetCursorPos(kStart.x, kStart.y);
    MouseOrigin = kUntouchedOrigin;
  }
  void TearDown() override {
    ShowCursor(TRUE);
    if (window_) DestroyWindow(window_);
  }

  RegistrySnapshot usePassword_{kDesktopKeyPath, kUsePasswordValueName};
  DoubleLog log_;
  ScopedEnvironment cursorTarget_{"DUSK_DOUBLE_CURSOR",
                                  std::to_string(kWhereTheHandMoved.x) + "," + std::to_string(kWhereTheHandMoved.y)};
  HWND window_ = nullptr;
};

TEST_P(PasswordCheck9x, AsksOnlyWhenSetAndTakesTheLowByteOfTheAnswer) {
  const CheckCase& c = GetParam();
  if (c.usePassword) WriteRaw(kDesktopKeyPath, kUsePasswordValueName, *c.usePassword);
  else DeleteRaw(kDesktopKeyPath, kUsePasswordValueName);
  InstalledSystemLibrary library(c.library, "PASSWORD.CPL");
  ScopedEnvironment answer("DUSK_DOUBLE_ANSWER", c.answer);
  const int hiddenCount = CursorShowCount();
  const HWND front = GetForegroundWindow();

  EXPECT_EQ(VerifySaverPassword(), c.expectedResult);

  EXPECT_EQ(CursorShowCount(), hiddenCount) << "the cursor is hidden again afterwards";
  const auto lines = log_.Lines();
  if (c.expectAsked) {
    ASSERT_EQ(lines.size(), 1u);
    // Shown while the dialog is up: the count went from hidden to visible.
    EXPECT_EQ(lines[0], "VerifyScreenSavePwd owner=" + HandleText(front) +
                            " showcount=" + std::to_string(hiddenCount + 1) + " showing=1");
  } else {
    EXPECT_TRUE(lines.empty());
  }
  if (c.expectOriginReset) {
    POINT now{};
    GetCursorPos(&now);
    EXPECT_EQ(MouseOrigin.x, now.x);
    EXPECT_EQ(MouseOrigin.y, now.y);
    const POINT expected = c.expectAsked ? kWhereTheHandMoved : kStart;
    EXPECT_EQ(now.x, expected.x);
    EXPECT_EQ(now.y, expected.y);
  } else {
    EXPECT_EQ(MouseOrigin.x, kUntouchedOrigin.x);
    EXPECT_EQ(MouseOrigin.y, kUntouchedOrigin.y);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordCheck9x,
    testing::Values(CheckCase{"switch absent", std::nullopt, kWithEntry, "0", true, false, false},
                    CheckCase{"switch off", DwordValue(0), kWithEntry, "0", true, false, false},
                    CheckCase{"no library", DwordValue(1), "", "0", true, false, true},
                    CheckCase{"library without entry point", DwordValue(1), kWithoutEntry, "0", true, false, true},
                    CheckCase{"accepted", DwordValue(1), kWithEntry, "0x1", true, true, true},
                    CheckCase{"refused", DwordValue(1), kWithEntry, "0", false, true, true},
                    // Only the low byte is the answer: 0x100 is a refusal, 0x101 an acceptance.
                    CheckCase{"refused in the low byte", DwordValue(1), kWithEntry, "0x100", false, true, true},
                    CheckCase{"accepted in the low byte", DwordValue(1), kWithEntry, "0x101", true, true, true},
                    CheckCase{"switch any non-zero", DwordValue(2), kWithEntry, "0", false, true, true},
                    // A damaged switch never lets the saver end unasked.
                    CheckCase{"switch as text 1", StringValue("1"), kWithEntry, "0", false, true, true},
                    CheckCase{"switch as text 0", StringValue("0"), kWithEntry, "0", false, true, true},
                    CheckCase{"switch as binary", RawValue{REG_BINARY, {1}}, kWithEntry, "1", true, true, true}),
    [](const testing::TestParamInfo<CheckCase>& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

}  // namespace
