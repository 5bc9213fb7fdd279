// Runs the tests under Windows 9x: on first start the program tells Wine to report win98 for its own
// executable name, then starts itself again with the same command line and hands back that result.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "saver_host/win/os_version.h"
#include "support/registry_sandbox.h"

namespace {

// Makes the test program run with Wine reporting Windows 98. A first start that sees the NT family
// writes a Wine setting for its own executable name, sets a marker in the environment, starts
// itself again and returns the child's exit code. The child sees the 9x family and runs the tests;
// if it still sees NT, the marker makes it fail instead of starting yet another copy.
constexpr char kRelaunchedVariable[] = "DUSK_WINDOWS_9X_RELAUNCHED";

std::string ProgramPath() {
  char path[MAX_PATH] = {};
  return std::string(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
}

bool AskWineForWindows98(const std::string& exeName) {
  const std::string key = "Software\\Wine\\AppDefaults\\" + exeName;
  HKEY handle = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  static const char kVersion[] = "win98";
  // The size counts the terminating zero, as REG_SZ data should: 6 bytes for "win98".
  LONG status = RegSetValueExA(handle, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(kVersion), sizeof kVersion);
  RegCloseKey(handle);
  return status == ERROR_SUCCESS;
}

int RunAgainAsWindows98() {
  const std::string program = ProgramPath();
  if (!AskWineForWindows98(program.substr(program.find_last_of('\\') + 1))) {
    std::fprintf(stderr, "cannot set the Wine version for this program\n");
    return 1;
  }
  // Has to be set before CreateProcessA, because the child inherits the environment as it is at
  // that moment.
  SetEnvironmentVariableA(kRelaunchedVariable, "1");
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  // Together with handle inheritance in the call below, this sends the child's test output to the
  // same place as the parent's.
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  std::string commandLine = GetCommandLineA();
  if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &process)) {
    std::fprintf(stderr, "cannot start the program again (error %lu)\n", GetLastError());
    return 1;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  // Starts as a failure, so an exit code that cannot be read does not count as a pass.
  DWORD exitCode = 1;
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(exitCode);
}

}  // namespace

int main(int argc, char** argv) {
  if (saver_host::IsWinNT()) {
    // With no buffer the call returns the size needed, 2 for "1" and its terminator, or 0 when the
    // variable does not exist.
    if (GetEnvironmentVariableA(kRelaunchedVariable, nullptr, 0) != 0) {
      std::fprintf(stderr, "Wine still reports the NT family for this program\n");
      return 1;
    }
    return RunAgainAsWindows98();
  }
  testing::InitGoogleTest(&argc, argv);
  // GoogleTest takes ownership of the environment object and deletes it itself.
  testing::AddGlobalTestEnvironment(new test_support::RegistrySandboxEnvironment);
  return RUN_ALL_TESTS();
}
