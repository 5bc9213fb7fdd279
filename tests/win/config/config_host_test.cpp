// The dialog and the window of the display settings that started it.
#include <gtest/gtest.h>

#include <objbase.h>

#include "support/config/config_test_support.h"
#include "ui/application.h"

namespace {

using config::ControlId;
using namespace config_test;

class HostTest : public testing::Test {
 protected:
  RegistrySandbox sandbox_;
};

// The owner, not the parent: a top-level window with an owner stays above it, and GetParent would
// give different answers depending on the window's style.
HWND OwnerOf(DialogUnderTest& dialog) { return GetWindow(dialog.dialog().Handle(), GW_OWNER); }

}  // namespace

namespace config {
// Has to stand in ControlId's own namespace, because googletest finds PrintTo by
// argument-dependent lookup; in the unnamed namespace it would go unnoticed.
void PrintTo(ControlId id, std::ostream* out) { *out << ControlName(static_cast<int>(id)); }
}  // namespace config

namespace {

// Adds only the parameter to HostTest. TestWithParam would bring in testing::Test a second time
// and make the base ambiguous.
class ClosingButtonTest : public HostTest, public testing::WithParamInterface<ControlId> {};

TEST_P(ClosingButtonTest, HostIsDisabledWhileOpenAndEnabledInFrontAfterwards) {
  HostWindow host;
  // Must be in place before the dialog is built, since the dialog takes its owner while opening.
  // Destruction runs the other way round: dialog, setting, host window.
  HostWindowSetting setting(host.value());
  DialogUnderTest dialog;

  EXPECT_EQ(OwnerOf(dialog), host.handle());
  EXPECT_FALSE(IsWindowEnabled(host.handle()));
  EXPECT_TRUE(GetWindowLongPtrA(ui::Application::Instance().Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW)
      << "no task-bar button for the application";
  EXPECT_FALSE(GetWindowLongPtrA(dialog.dialog().Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW);

  dialog.Click(GetParam());
  ASSERT_TRUE(dialog.closed());
  EXPECT_TRUE(IsWindowEnabled(host.handle()));
  // A disabled window can't be activated by the user, so the host has to be enabled again as well
  // as brought to the front.
  EXPECT_EQ(GetForegroundWindow(), host.handle());
}

INSTANTIATE_TEST_SUITE_P(Buttons, ClosingButtonTest, testing::Values(ControlId::Button9, ControlId::Button10),
                         [](const auto& info) { return info.param == ControlId::Button9 ? "Ok" : "Abbrechen"; });

TEST_F(HostTest, WithoutHostTheDialogStandsAlone) {
  HostWindow bystander;  // a window of the same program that nothing must touch
  DialogUnderTest dialog;
  EXPECT_EQ(OwnerOf(dialog), ui::Application::Instance().Handle());
  EXPECT_TRUE(GetWindowLongPtrA(dialog.dialog().Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW) << "its own task-bar button";
  dialog.Click(ControlId::Button10);
  EXPECT_TRUE(IsWindowEnabled(bystander.handle()));
}

TEST_F(HostTest, AHandleThatNamesNoWindowOpensTheDialogWithoutOwner) {
  int32_t gone;
  {
    HostWindow host;
    // The window dies at the end of this block and only its number is kept, giving a handle that
    // was once valid.
    gone = host.value();
  }
  // Handles carry 32 significant bits, so the stored number is sign-extended to pointer size. The
  // assertion also rules out that the system has given the number to a new window.
  ASSERT_FALSE(IsWindow(reinterpret_cast<HWND>(static_cast<intptr_t>(gone))));
  HostWindowSetting setting(gone);
  DialogUnderTest dialog;
  ASSERT_NE(dialog.dialog().Handle(), nullptr);
  EXPECT_TRUE(dialog.errors().empty());
  EXPECT_TRUE(IsWindowVisible(dialog.dialog().Handle()));
  EXPECT_EQ(OwnerOf(dialog), ui::Application::Instance().Handle());
  dialog.Click(ControlId::Button9);
  EXPECT_TRUE(dialog.closed());
}

TEST_F(HostTest, TheDialogsWindowsCarryTheProgramsIconLargeAndSmall) {
  HWND application = nullptr;
  {
    DialogUnderTest dialog;
    // Fetched while the dialog is open but declared outside the block, because the checks after
    // the dialog's end need it.
    application = ui::Application::Instance().Handle();
    ASSERT_NE(application, nullptr);
    for (HWND window : {dialog.dialog().Handle(), application}) {
      const char* name = window == application ? "application window" : "dialog";
      EXPECT_EQ(ShownIconWidth(window, ICON_BIG), GetSystemMetrics(SM_CXICON)) << name;
      EXPECT_EQ(ShownIconWidth(window, ICON_SMALL), GetSystemMetrics(SM_CXSMICON)) << name;
    }
    dialog.Click(ControlId::Button10);
  }
  // The icons go with the dialog; the application's window, which stays, is left with none of them.
  ASSERT_TRUE(IsWindow(application));
  // Zero means that no icon is set; a handle left here would name an icon that went with the
  // dialog.
  EXPECT_EQ(SendMessageA(application, WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_EQ(SendMessageA(application, WM_GETICON, ICON_SMALL, 0), 0);
}

// The shell opens the links only on a thread with an apartment-threaded COM.
TEST_F(HostTest, TheDialogsThreadIsASingleThreadedApartmentWhileItLives) {
  {
    DialogUnderTest dialog;
    // This error says the thread already has the other apartment model. The failed call adds no
    // reference, so no CoUninitialize belongs to it.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    dialog.Click(ControlId::Button10);
  }
  const HRESULT afterwards = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  // S_OK means this call was the first initialization. A leftover single-threaded apartment would
  // give RPC_E_CHANGED_MODE, a leftover multithreaded one S_FALSE.
  EXPECT_EQ(afterwards, S_OK) << "the dialog leaves COM as it found it";
  if (SUCCEEDED(afterwards)) CoUninitialize();
}

}  // namespace
