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

HWND OwnerOf(DialogUnderTest& dialog) { return GetWindow(dialog.dialog().Handle(), GW_OWNER); }

}  // namespace

namespace config {
void PrintTo(ControlId id, std::ostream* out) { *out << ControlName(static_cast<int>(id)); }
}  // namespace config

namespace {

class ClosingButtonTest : public HostTest, public testing::WithParamInterface<ControlId> {};

TEST_P(ClosingButtonTest, HostIsDisabledWhileOpenAndEnabledInFrontAfterwards) {
  HostWindow host;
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
    gone = host.value();
  }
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
  DialogUnderTest dialog;
  const HINSTANCE module = GetModuleHandleA(nullptr);
  const struct {
    WPARAM which;
    int metricX, metricY;
  } sizes[] = {{ICON_BIG, SM_CXICON, SM_CYICON}, {ICON_SMALL, SM_CXSMICON, SM_CYSMICON}};
  for (HWND window : {dialog.dialog().Handle(), ui::Application::Instance().Handle()}) {
    for (const auto& size : sizes) {
      // Shared icons of one resource and size are one handle.
      HANDLE expected = LoadImageA(module, MAKEINTRESOURCEA(100), IMAGE_ICON, GetSystemMetrics(size.metricX),
                                   GetSystemMetrics(size.metricY), LR_SHARED);
      ASSERT_NE(expected, nullptr);
      EXPECT_EQ(reinterpret_cast<HANDLE>(SendMessageA(window, WM_GETICON, size.which, 0)), expected)
          << (window == dialog.dialog().Handle() ? "dialog" : "application window") << " icon " << size.which;
    }
  }
  dialog.Click(ControlId::Button10);
}

// The shell opens the links only on a thread with an apartment-threaded COM.
TEST_F(HostTest, TheDialogsThreadIsASingleThreadedApartmentWhileItLives) {
  {
    DialogUnderTest dialog;
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    dialog.Click(ControlId::Button10);
  }
  const HRESULT afterwards = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  EXPECT_EQ(afterwards, S_OK) << "the dialog leaves COM as it found it";
  if (SUCCEEDED(afterwards)) CoUninitialize();
}

}  // namespace
