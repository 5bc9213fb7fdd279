// launch <idle|below-normal|normal> <program> [arguments]: starts a program at that priority class, as
// the system may start a screen saver, answers {"pid": ...} at once, then waits for it to end and
// answers {"exitCode": ...}. The program runs in a job that ends with the probe, so a test that kills
// the probe ends the program too.
#include <windows.h>

#include <cstdio>
#include <map>
#include <stdexcept>

#include "json_writer.h"
#include "probe_commands.h"

namespace probe {
namespace {

DWORD PriorityClass(const std::string& name) {
  static const std::map<std::string, DWORD> classes = {
      {"idle", IDLE_PRIORITY_CLASS}, {"below-normal", BELOW_NORMAL_PRIORITY_CLASS}, {"normal", NORMAL_PRIORITY_CLASS}};
  const auto found = classes.find(name);
  if (found == classes.end()) {
    std::string message = "unknown priority class: ";
    message += name;
    throw std::runtime_error(message);
  }
  return found->second;
}

// One argument as the run time splits the command line again.
std::string Quoted(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
  std::string quoted = "\"";
  for (char c : argument) {
    if (c == '"') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

std::string Launch(const Arguments& args) {
  if (args.size() < 2) throw std::runtime_error("a priority class and a program are needed");
  const DWORD priority = PriorityClass(args[0]);
  std::string commandLine = Quoted(args[1]);
  for (size_t i = 2; i < args.size(); ++i) {
    commandLine += ' ';
    commandLine += Quoted(args[i]);
  }

  HANDLE job = CreateJobObjectA(nullptr, nullptr);
  if (!job) throw std::runtime_error("cannot create a job");
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, priority | CREATE_SUSPENDED, nullptr,
                      nullptr, &startup, &started)) {
    throw std::runtime_error("cannot start " + commandLine);
  }
  AssignProcessToJobObject(job, started.hProcess);
  // Wine 8 does not apply the class given with the creation flags; set before the program runs.
  SetPriorityClass(started.hProcess, priority);
  ResumeThread(started.hThread);
  CloseHandle(started.hThread);
  std::printf("%s\n", Object().Number("pid", started.dwProcessId).Json().c_str());
  std::fflush(stdout);

  WaitForSingleObject(started.hProcess, INFINITE);
  DWORD exitCode = 0;
  GetExitCodeProcess(started.hProcess, &exitCode);
  CloseHandle(started.hProcess);
  CloseHandle(job);
  return Object().Number("exitCode", exitCode).Json();
}

}  // namespace probe
