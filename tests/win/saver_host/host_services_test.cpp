// The host services on the NT family (Wine's default): the platform test, the running flag and a
// password check that never asks, whatever the registry says.
#include <gtest/gtest.h>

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

TEST(HostServicesPlatform, WineReportsTheNtFamily) {
  OSVERSIONINFOA info;
  ASSERT_TRUE(GetOSVersion(info));
  EXPECT_EQ(info.dwOSVersionInfoSize, 148u);
  EXPECT_EQ(info.dwPlatformId, DWORD(VER_PLATFORM_WIN32_NT));
  EXPECT_TRUE(IsWinNT());
}

bool SystemSaysSaverRuns() {
  BOOL running = FALSE;
  EXPECT_TRUE(SystemParametersInfoA(SPI_GETSCREENSAVERRUNNING, 0, &running, 0));
  return running != FALSE;
}

TEST(HostServicesRunningFlag, TellsTheSystemBothWays) {
  ASSERT_TRUE(SetSaverRunning(true));
  EXPECT_TRUE(SystemSaysSaverRuns());
  ASSERT_TRUE(SetSaverRunning(false));
  EXPECT_FALSE(SystemSaysSaverRuns());
}

// With the switch on and a library that would refuse installed, the NT family still never asks.
TEST(HostServicesPasswordCheck, PassesOnTheNtFamilyWithoutAsking) {
  RegistrySnapshot usePassword(kDesktopKeyPath, kUsePasswordValueName);
  WriteRaw(kDesktopKeyPath, kUsePasswordValueName, DwordValue(1));
  InstalledSystemLibrary library("password_cpl_double.dll", "PASSWORD.CPL");
  DoubleLog log;
  ScopedEnvironment refuse("DUSK_DOUBLE_ANSWER", "0");

  MouseOrigin = {-77, -88};
  const int shownBefore = ShowCursor(TRUE);
  ShowCursor(FALSE);

  EXPECT_TRUE(VerifySaverPassword());

  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(MouseOrigin.x, -77);
  EXPECT_EQ(MouseOrigin.y, -88);
  EXPECT_EQ(ShowCursor(TRUE), shownBefore);
  ShowCursor(FALSE);
}

}  // namespace
