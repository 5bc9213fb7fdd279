// The cursor over the dialog's controls: the question goes up through the real controls and
// containers to the dialog, as it does when the mouse moves over them.
#include <gtest/gtest.h>

#include "support/config/config_test_support.h"

namespace {

using config::ControlId;
using namespace config_test;

struct CursorCase {
  ControlId control;
  LPCSTR expected;
};

// The enum value doubles as the control's number in ControlName, so the test output and the
// generated test names both use the control's own name.
const char* NameOf(ControlId id) { return config::ControlName(static_cast<int>(id)); }

void PrintTo(const CursorCase& c, std::ostream* out) { *out << NameOf(c.control); }

class CursorTest : public testing::TestWithParam<CursorCase> {
 protected:
  // Built before the test body runs and destroyed after it, so the dialog opens and closes inside
  // the sandbox.
  RegistrySandbox sandbox_;
};

TEST_P(CursorTest, ShowsTheControlsCursor) {
  DialogUnderTest dialog;
  HWND control = dialog.control(GetParam().control);
  // Clears the thread's cursor first, so a hand left by an earlier case can't satisfy the check if
  // nobody answers the message.
  SetCursor(nullptr);
  // The default handling of WM_SETCURSOR asks the parent before the control itself, which is how
  // the question climbs to the dialog. The hit code must be HTCLIENT, as over the inside of a
  // control.
  SendMessageA(control, WM_SETCURSOR, reinterpret_cast<WPARAM>(control), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  // System cursors are shared, so loading one again gives the same handle and comparing handles is
  // enough.
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Controls, CursorTest,
    testing::Values(CursorCase{ControlId::Image1, IDC_HAND}, CursorCase{ControlId::Image3, IDC_HAND},
                    CursorCase{ControlId::Image4, IDC_HAND}, CursorCase{ControlId::Image5, IDC_HAND},
                    CursorCase{ControlId::Image6, IDC_HAND}, CursorCase{ControlId::Image7, IDC_HAND},
                    CursorCase{ControlId::Image8, IDC_HAND}, CursorCase{ControlId::Image9, IDC_HAND},
                    CursorCase{ControlId::Image10, IDC_HAND}, CursorCase{ControlId::Image11, IDC_HAND},
                    CursorCase{ControlId::Image12, IDC_HAND}, CursorCase{ControlId::Image13, IDC_HAND},
                    CursorCase{ControlId::StaticText1, IDC_HAND}, CursorCase{ControlId::StaticText5, IDC_HAND},
                    CursorCase{ControlId::Memo1, IDC_ARROW}, CursorCase{ControlId::Image2, IDC_ARROW},
                    CursorCase{ControlId::Button1, IDC_ARROW}),
    [](const auto& info) { return std::string(NameOf(info.param.control)); });

}  // namespace
