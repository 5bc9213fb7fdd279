// Another process's resource use, as a leak would show it from outside.
#include <windows.h>
#include <psapi.h>
#include <winternl.h>

#include <stdexcept>
#include <vector>

#include "json_writer.h"
#include "probe_commands.h"
#include "ui/wide_text.h"

namespace probe {
namespace {

// Finds the function in the loaded ntdll by name at run time. The result is null when there is no
// such export, so callers test it before the first call.
template <typename Function>
Function NtdllFunction(const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), name)));
}

// The system's process list: handle count and memory counters of every process (what Task Manager shows).
struct ProcessCounters {
  bool found = false;
  ULONG handles = 0;
  // The one counter with no documented call beside it in DescribeProcess; it comes from the
  // process list alone.
  SIZE_T virtualSize = 0;
  SIZE_T workingSet = 0;
  // Stands in for PrivateUsage when that counter is 0.
  SIZE_T pagefileUsage = 0;
};

// Takes one snapshot of all processes and walks it to the wanted id. Failure does not throw:
// without the function, a successful query or a matching entry, the counters stay 0.
ProcessCounters CountersFromProcessList(DWORD pid) {
  using Query = NTSTATUS(NTAPI*)(SYSTEM_INFORMATION_CLASS, PVOID, ULONG, PULONG);
  auto query = NtdllFunction<Query>("NtQuerySystemInformation");
  ProcessCounters counters;
  if (!query) return counters;
  std::vector<uint8_t> buffer(1 << 20);
  ULONG needed = 0;
  // Any status but 0 counts as a buffer too small. The size doubles from 1 MiB up to 64 MiB, and a
  // failure at 64 MiB gives up. Doubling leaves room for processes that start between two calls.
  while (query(SystemProcessInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed) != 0) {
    if (buffer.size() >= (64u << 20)) return counters;
    buffer.resize(buffer.size() * 2);
  }
  for (size_t offset = 0;;) {
    auto* entry = reinterpret_cast<SYSTEM_PROCESS_INFORMATION*>(buffer.data() + offset);
    // The list keeps the id in a handle-typed field, so it is turned back into a number to
    // compare.
    if (static_cast<DWORD>(reinterpret_cast<uintptr_t>(entry->UniqueProcessId)) == pid) {
      counters.found = true;
      counters.handles = entry->HandleCount;
      counters.virtualSize = entry->VirtualMemoryCounters.VirtualSize;
      counters.workingSet = entry->VirtualMemoryCounters.WorkingSetSize;
      counters.pagefileUsage = entry->VirtualMemoryCounters.PagefileUsage;
      return counters;
    }
    // The offset counts from the current entry, not from the start of the buffer, and 0 marks the
    // last entry. Without this test the walk would stay on that entry for good.
    if (!entry->NextEntryOffset) return counters;
    offset += entry->NextEntryOffset;
  }
}

// Live GDI objects in the process's GDI handle table, which its PEB points to (as GDI viewers read it).
// -1 when the table cannot be read.
int64_t GdiTableEntries(HANDLE process) {
  using Query = NTSTATUS(NTAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
  auto query = NtdllFunction<Query>("NtQueryInformationProcess");
  PROCESS_BASIC_INFORMATION basic{};
  // The basic information is wanted for the address of the PEB, which is valid in the other
  // process and not in this one.
  if (!query || query(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0) return -1;
  constexpr size_t kPebGdiTableOffset = 0xF8;  // PEB.GdiSharedHandleTable on x64
  uint64_t table = 0;
  // Two reads follow one another: first the pointer stored in the PEB, then the table it points
  // to. Both addresses belong to the target, so both need ReadProcessMemory.
  if (!ReadProcessMemory(process, reinterpret_cast<uint8_t*>(basic.PebBaseAddress) + kPebGdiTableOffset, &table,
                         sizeof table, nullptr) ||
      !table) {
    return -1;
  }
  constexpr size_t kEntrySize = 24, kEntries = 0x10000, kTypeOffset = 14;
  // 24 bytes times 65536 entries is 1572864 bytes, kept on the heap and read in one go.
  std::vector<uint8_t> entries(kEntrySize * kEntries);
  if (!ReadProcessMemory(process, reinterpret_cast<void*>(table), entries.data(), entries.size(), nullptr)) return -1;
  int64_t live = 0;
  // An entry counts as live when its type byte is not 0. The bytes looked at are 14, 38, 62 and so
  // on, and each comparison adds 0 or 1.
  for (size_t i = 0; i < kEntries; ++i) live += entries[i * kEntrySize + kTypeOffset] != 0;
  return live;
}

}  // namespace

// Answers for a process that has ended too, as long as its id can still be opened: alive is then
// false and exitCode holds its result.
std::string DescribeProcess(const Arguments& args) {
  if (args.empty()) throw std::runtime_error("a process id is needed");
  // The read right is for GdiTableEntries, which reads the target's memory; the query right serves
  // the counters.
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | SYNCHRONIZE, FALSE,
                               static_cast<DWORD>(ParseNumber(args[0])));
  // An id that cannot be opened gets this short answer, without exitCode or counters, so a reader
  // must look at alive first.
  if (!process) return Object().Bool("alive", false).Json();
  DWORD exitCode = 0;
  GetExitCodeProcess(process, &exitCode);
  // The counters start at 0 and the calls' results are not tested: a failed call leaves 0, which
  // selects the fallback below.
  DWORD handles = 0;
  GetProcessHandleCount(process, &handles);
  PROCESS_MEMORY_COUNTERS_EX memory{};
  memory.cb = sizeof memory;
  GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory);
  // The documented counters first; where Wine leaves them at 0, the process list and the GDI table.
  const ProcessCounters listed = CountersFromProcessList(static_cast<DWORD>(ParseNumber(args[0])));
  const DWORD gdiCounted = GetGuiResources(process, GR_GDIOBJECTS);
  // A process without GDI objects also counts 0 and goes to the table. The answer is -1 when that
  // cannot be read, which keeps "unknown" apart from "none".
  const int64_t gdiObjects = gdiCounted ? int64_t(gdiCounted) : GdiTableEntries(process);
  const int64_t handleCount = handles ? int64_t(handles) : int64_t(listed.handles);
  const int64_t privateBytes = memory.PrivateUsage ? int64_t(memory.PrivateUsage) : int64_t(listed.pagefileUsage);
  const int64_t workingSet = memory.WorkingSetSize ? int64_t(memory.WorkingSetSize) : int64_t(listed.workingSet);
  std::string json = Object()
                         .Bool("alive", exitCode == STILL_ACTIVE)
                         .Number("exitCode", exitCode)
                         .Number("priorityClass", GetPriorityClass(process))
                         .Number("gdiObjects", gdiObjects)
                         .Number("handles", handleCount)
                         .Number("privateBytes", privateBytes)
                         .Number("workingSet", workingSet)
                         .Number("virtualSize", static_cast<int64_t>(listed.virtualSize))
                         .Json();
  CloseHandle(process);
  return json;
}

std::string TempPath(const Arguments&) {
  wchar_t path[MAX_PATH + 2] = {};
  DWORD length = GetTempPathW(MAX_PATH + 1, path);
  // The length leaves out the terminator, so the view covers exactly the path. A failed call
  // returns 0 and answers an empty path.
  return Object().Text("path", ui::Utf8(std::wstring_view(path, length))).Json();
}

}  // namespace probe
