// A PASSWORD.CPL that loads but has no VerifyScreenSavePwd.
#include <windows.h>

extern "C" __declspec(dllexport) BOOL WINAPI SomethingElse(HWND) { return FALSE; }
