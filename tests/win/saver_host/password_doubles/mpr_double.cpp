// MPR.DLL stand-in for the password change: records the call's four arguments.
#include <windows.h>

#include <string>

#include "double_log.h"

using namespace password_double;

extern "C" __declspec(dllexport) DWORD WINAPI
    PwdChangePasswordA(LPCSTR provider, HWND owner, DWORD reserved, DWORD flags) {
  Log(std::string("PwdChangePasswordA provider=") + (provider ? provider : "(null)") + " owner=" + HandleText(owner) +
      " reserved=" + std::to_string(reserved) + " flags=" + std::to_string(flags));
  return 0;
}
