// The real Duskmeadow.scr refusing the switches it cannot use: it ends with the failure code and
// shows nothing.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "saver_host/run_path.h"

namespace saver_host {
namespace {

class ProcessHandles {
 public:
  explicit ProcessHandles(const PROCESS_INFORMATION& info) : info_(info) {}
  ~ProcessHandles() {
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
  }
  ProcessHandles(const ProcessHandles&) = delete;
  ProcessHandles& operator=(const ProcessHandles&) = delete;
  HANDLE process() const { return info_.hProcess; }
  DWORD id() const { return info_.dwProcessId; }

 private:
  PROCESS_INFORMATION info_;
};

// The .scr is built beside this test program.
std::string SaverPath() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, length);
  folder.erase(folder.find_last_of('\\') + 1);
  return folder + "Duskmeadow.scr";
}

struct VisibleWindowSearch {
  DWORD processId;
  bool found;
};

BOOL CALLBACK NoteVisibleWindow(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<VisibleWindowSearch*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == search->processId && IsWindowVisible(window)) search->found = true;
  return TRUE;
}

struct SaverRun {
  bool ended = false;
  DWORD exitCode = 0;
  bool showedWindow = false;
};

// Starts the .scr with the given arguments and watches it until it ends, shows a window (which a
// refused start never should: the run is then ended at once) or, hung without one, a minute has gone.
// The minute is only a hang guard: a loaded machine may take many seconds to start a program.
SaverRun RunSaverWith(const std::string& arguments) {
  const std::string saver = SaverPath();
  std::string commandLine = "\"" + saver + "\" " + arguments;
  std::vector<char> writable(commandLine.begin(), commandLine.end());
  writable.push_back('\0');
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  SaverRun run;
  if (!CreateProcessA(saver.c_str(), writable.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
    ADD_FAILURE() << "cannot start " << saver << ": error " << GetLastError();
    return run;
  }
  const ProcessHandles process(info);
  const ULONGLONG deadline = GetTickCount64() + 60000;
  while (WaitForSingleObject(process.process(), 10) == WAIT_TIMEOUT) {
    VisibleWindowSearch search{process.id(), false};
    EnumWindows(NoteVisibleWindow, reinterpret_cast<LPARAM>(&search));
    run.showedWindow = run.showedWindow || search.found;
    if (run.showedWindow || GetTickCount64() > deadline) {
      TerminateProcess(process.process(), 99);
      WaitForSingleObject(process.process(), 5000);
      return run;
    }
  }
  run.ended = true;
  GetExitCodeProcess(process.process(), &run.exitCode);
  return run;
}

class CommandLineRefusedStart : public testing::TestWithParam<const char*> {};

TEST_P(CommandLineRefusedStart, EndsWithFailureCodeShowingNothing) {
  const SaverRun run = RunSaverWith(GetParam());
  EXPECT_FALSE(run.showedWindow) << "a refused start shows nothing";
  ASSERT_TRUE(run.ended) << "still running after a minute without a window";
  EXPECT_EQ(run.exitCode, static_cast<DWORD>(kFailedStartExitCode));
}

INSTANTIATE_TEST_SUITE_P(Table, CommandLineRefusedStart, testing::Values("/p", "/a xyz", "/", "/l:12x", "\"- -/\""));

}  // namespace
}  // namespace saver_host
