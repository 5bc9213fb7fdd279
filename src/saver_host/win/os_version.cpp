#include "saver_host/win/os_version.h"

namespace saver_host {

bool GetOSVersion(OSVERSIONINFOA& info) {
  ZeroMemory(&info, sizeof info);
  info.dwOSVersionInfoSize = sizeof info;
  // Deprecated in newer SDKs, but the platform identifier is exactly what we need to know.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  return GetVersionExA(&info) != FALSE;
#pragma GCC diagnostic pop
}

bool IsWinNT() {
  OSVERSIONINFOA info;
  return GetOSVersion(info) && info.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

}  // namespace saver_host
