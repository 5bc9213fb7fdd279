// The screen-saver switches as the display settings (or a user) write them, from the whole command
// line to the run mode and host window.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/command_line_printable.h"
#include "saver_host/command_line.h"

namespace saver_host {
namespace {

constexpr int32_t kForeground = 0x00A0B0C;
constexpr auto kOk = CommandLineFailure::None;
constexpr auto kNoHandle = CommandLineFailure::MissingWindowHandle;
constexpr auto kNoSwitch = CommandLineFailure::NoSwitchLetter;

struct Case {
  const char* arguments;  // what follows the program's name
  TRunMode runMode;
  int32_t hostWindow;
  CommandLineFailure failure;
};

std::ostream& operator<<(std::ostream& os, const Case& c) {
  return os << '[' << PrintableCommandLine(c.arguments) << ']';
}

class CommandLineParse : public testing::TestWithParam<Case> {};

TEST_P(CommandLineParse, GivesModeHostWindowAndFailure) {
  const Case& c = GetParam();
  // A quoted program path with blanks in it, as the shell starts an installed saver.
  const std::string commandLine = std::string("\"C:\\Program Files\\Quillmarsh\\Duskmeadow.scr\" ") + c.arguments;
  const ParsedCommandLine parsed = ParseCommandLineText(commandLine, [] { return kForeground; });
  EXPECT_EQ(parsed.failure, c.failure);
  EXPECT_EQ(static_cast<int>(parsed.runMode), static_cast<int>(c.runMode));
  EXPECT_EQ(parsed.hostWindow, c.hostWindow);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineParse,
    testing::Values(
        // No arguments: settings dialog without owner.
        Case{"", rmConfig, 0, kOk}, Case{"  \t ", rmConfig, 0, kOk}, Case{"\"\"", rmConfig, 0, kOk},

        // The saver, however the switch is written.
        Case{"/s", rmSaver, 0, kOk}, Case{"-S", rmSaver, 0, kOk}, Case{"\" /s\"", rmSaver, 0, kOk},
        Case{"/screensaver", rmSaver, 0, kOk}, Case{"s", rmSaver, 0, kOk}, Case{"\"\" /s", rmSaver, 0, kOk},
        Case{"/s 1234", rmSaver, 0, kOk}, Case{"/\"s\"", rmSaver, 0, kOk},

        // The preview in a given window.
        Case{"/p 1234", rmPreview, 1234, kOk}, Case{"/P:1234", rmPreview, 1234, kOk},
        Case{"/l 1234", rmPreview, 1234, kOk}, Case{"/L:1234", rmPreview, 1234, kOk},
        Case{"1234", rmPreview, 1234, kOk}, Case{"-5", rmPreview, -5, kOk}, Case{"\"  -5\"", rmPreview, -5, kOk},
        Case{"$4d2", rmPreview, 1234, kOk}, Case{"x4D2", rmPreview, 1234, kOk}, Case{"/p:$4D2", rmPreview, 1234, kOk},
        Case{"/p 0x4d2", rmPreview, 1234, kOk}, Case{"/p 0X4D2", rmPreview, 1234, kOk},
        Case{"/p x4d2", rmPreview, 1234, kOk}, Case{"/p $4d2", rmPreview, 1234, kOk},
        Case{"/p:1234 5678", rmPreview, 1234, kOk}, Case{"/p 1234 5678", rmPreview, 1234, kOk},
        Case{"/p \"\" 1234", rmPreview, 1234, kOk}, Case{"/p 12\"34\"", rmPreview, 1234, kOk},
        // After a colon the handle is the rest of that argument, never the next one.
        Case{"\"/p: 1234\"", rmPreview, 1234, kOk}, Case{"/p: 1234", rmNone, 0, kNoHandle},
        Case{"\"/p\" \"1234\"", rmPreview, 1234, kOk}, Case{"/p 0", rmPreview, 0, kOk},

        // Control characters separate arguments; byte 127 and bytes from 128 on do not.
        Case{"/p\t1234", rmPreview, 1234, kOk}, Case{"/p\x01\x1f\r\n1234", rmPreview, 1234, kOk},
        Case{"/p\x7f"
             "1234",
             rmNone, 0, kNoHandle},
        Case{"/p 1234\xa0", rmNone, 0, kNoHandle},

        // The integer syntax at its limits, through the handle of /p.
        Case{"/p 2147483647", rmPreview, 2147483647, kOk}, Case{"/p 00000000002147483647", rmPreview, 2147483647, kOk},
        Case{"/p 2147483648", rmNone, 0, kNoHandle}, Case{"/p -2147483648", rmPreview, INT32_MIN, kOk},
        Case{"/p -2147483649", rmNone, 0, kNoHandle}, Case{"/p 99999999999999999999", rmNone, 0, kNoHandle},
        Case{"/p +1234", rmPreview, 1234, kOk}, Case{"/p -0", rmPreview, 0, kOk}, Case{"/p +-1", rmNone, 0, kNoHandle},
        Case{"/p --1", rmNone, 0, kNoHandle}, Case{"/p +", rmNone, 0, kNoHandle},
        Case{"/p \"- 5\"", rmNone, 0, kNoHandle}, Case{"/p \" 1234\"", rmPreview, 1234, kOk},
        Case{"/p \"1234 \"", rmNone, 0, kNoHandle}, Case{"\"/p:\t1234\"", rmNone, 0, kNoHandle},
        Case{"/p 1909", rmPreview, 1909, kOk}, Case{"/p $9f", rmPreview, 159, kOk}, Case{"/p $AF", rmPreview, 175, kOk},
        Case{"/p 12a", rmNone, 0, kNoHandle}, Case{"/p 1e3", rmNone, 0, kNoHandle},
        Case{"/p:$FFFFFFFF", rmPreview, -1, kOk}, Case{"/p:-$FFFFFFFF", rmPreview, 1, kOk},
        Case{"/p -$4d2", rmPreview, -1234, kOk}, Case{"/p +0x10", rmPreview, 16, kOk},
        Case{"/p:$80000000", rmPreview, INT32_MIN, kOk}, Case{"/p:-$80000000", rmPreview, INT32_MIN, kOk},
        Case{"/p:X7fffffff", rmPreview, 2147483647, kOk}, Case{"/p $00000000ffffffff", rmPreview, -1, kOk},
        Case{"/p $000000000", rmPreview, 0, kOk}, Case{"/p $100000000", rmNone, 0, kNoHandle},
        Case{"/p 0x0123456789", rmNone, 0, kNoHandle}, Case{"/p $", rmNone, 0, kNoHandle},
        Case{"/p x", rmNone, 0, kNoHandle}, Case{"/p 0x", rmNone, 0, kNoHandle}, Case{"/p 00x4", rmNone, 0, kNoHandle},
        Case{"/p 0$4", rmNone, 0, kNoHandle}, Case{"/p $g", rmNone, 0, kNoHandle},
        Case{"/p \"$4d2 \"", rmNone, 0, kNoHandle},

        // A missing handle after A, L or P ends the start.
        Case{"/p", rmNone, 0, kNoHandle}, Case{"/p:", rmNone, 0, kNoHandle}, Case{"/p \"\"", rmNone, 0, kNoHandle},
        Case{"/l", rmNone, 0, kNoHandle}, Case{"/a", rmNone, 0, kNoHandle}, Case{"/a xyz", rmNone, 0, kNoHandle},
        Case{"/a:", rmNone, 0, kNoHandle},

        // The password change, owned by the given window.
        Case{"/a 1234", rmChangePassword, 1234, kOk}, Case{"/A:$4D2", rmChangePassword, 1234, kOk},

        // The settings dialog: owned by the window in front, by the given one, or by none.
        Case{"/c", rmConfig, kForeground, kOk}, Case{"/c:", rmConfig, kForeground, kOk},
        Case{"/c \"\"", rmConfig, kForeground, kOk}, Case{"/c: 5678", rmConfig, kForeground, kOk},
        Case{"/c:5678", rmConfig, 5678, kOk}, Case{"/c 5678", rmConfig, 5678, kOk},
        Case{"/c \"\" 5678", rmConfig, 5678, kOk}, Case{"/c -5", rmConfig, -5, kOk}, Case{"/c xyz", rmConfig, 0, kOk},
        Case{"/c:12 34", rmConfig, 12, kOk}, Case{"/c 5678 ", rmConfig, 5678, kOk},
        Case{"/configure", rmConfig, kForeground, kOk},

        // Anything else opens the dialog without owner, unless no letter is left at all.
        Case{"/x", rmNone, 0, kOk}, Case{"/x 1234", rmNone, 0, kOk}, Case{"/:s", rmNone, 0, kOk},
        Case{"\"- 5\"", rmNone, 0, kOk}, Case{"2147483648", rmNone, 0, kOk}, Case{"/", rmNone, 0, kNoSwitch},
        Case{"-", rmNone, 0, kNoSwitch}, Case{"\"- -/\"", rmNone, 0, kNoSwitch}, Case{"\" \"", rmNone, 0, kNoSwitch},
        Case{"-/ -s", rmNone, 0, kNoSwitch}));

}  // namespace
}  // namespace saver_host
