// dusk_presence_sender <pid> <what> <value>: tells every window of the process <pid> what the system
// tells a program of the displays, the session and the power saver, delivered as Windows delivers
// it; prints {"windows": n, "answered": [...]} (the results, in order) or {"error": ...} with exit 2.
//   console-display <0|1|2>   WM_POWERBROADCAST / PBT_POWERSETTINGCHANGE, GUID_CONSOLE_DISPLAY_STATE
//   session-display <0|1|2>   ... GUID_SESSION_DISPLAY_STATUS
//   power-saving <0|1>        ... GUID_POWER_SAVING_STATUS
//   session <code>            WM_WTSSESSION_CHANGE with that code (7 lock, 8 unlock, ...)
// A power setting's POWERBROADCAST_SETTING lies in the receiving process's own memory, as the
// system puts it there: written with WriteProcessMemory before the messages are sent.
#include <windows.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const GUID kConsoleDisplayState{0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
const GUID kSessionDisplayStatus{0x2b84c20e, 0xad23, 0x4ddf, {0x93, 0xdb, 0x05, 0xff, 0xbd, 0x7e, 0xfc, 0xa5}};
const GUID kPowerSavingStatus{0xe00958c0, 0xc213, 0x4ace, {0xac, 0x77, 0xfe, 0xcc, 0xed, 0x2e, 0xee, 0xa5}};

unsigned long Number(const char* text) {
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 0);
  if (!*text || *end) throw std::runtime_error(std::string("not a number: ") + text);
  return value;
}

struct Found {
  DWORD pid;
  std::vector<HWND> windows;
};

BOOL CALLBACK CollectChild(HWND window, LPARAM context) {
  reinterpret_cast<Found*>(context)->windows.push_back(window);
  return TRUE;
}

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM context) {
  auto* found = reinterpret_cast<Found*>(context);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != found->pid) return TRUE;
  found->windows.push_back(window);
  EnumChildWindows(window, CollectChild, context);
  return TRUE;
}

// The POWERBROADCAST_SETTING for a DWORD setting, placed in the process; freed with the object.
class RemoteSetting {
 public:
  RemoteSetting(DWORD pid, const GUID& setting, DWORD value) {
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, pid);
    if (!process_) throw std::runtime_error("OpenProcess failed");
    std::vector<unsigned char> bytes(offsetof(POWERBROADCAST_SETTING, Data) + sizeof value);
    auto* data = reinterpret_cast<POWERBROADCAST_SETTING*>(bytes.data());
    data->PowerSetting = setting;
    data->DataLength = sizeof value;
    std::memcpy(data->Data, &value, sizeof value);
    address_ = VirtualAllocEx(process_, nullptr, bytes.size(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    SIZE_T written = 0;
    if (!address_ || !WriteProcessMemory(process_, address_, bytes.data(), bytes.size(), &written) ||
        written != bytes.size()) {
      Free();
      throw std::runtime_error("cannot write the setting into the process");
    }
  }
  ~RemoteSetting() { Free(); }
  RemoteSetting(const RemoteSetting&) = delete;
  RemoteSetting& operator=(const RemoteSetting&) = delete;

  LPARAM Address() const { return reinterpret_cast<LPARAM>(address_); }

 private:
  void Free() {
    if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
    address_ = nullptr;
    process_ = nullptr;
  }
  HANDLE process_ = nullptr;
  void* address_ = nullptr;
};

std::string Run(int argc, char** argv) {
  if (argc != 4) throw std::runtime_error("usage: dusk_presence_sender <pid> <what> <value>");
  const DWORD pid = Number(argv[1]);
  const std::string what = argv[2];
  const DWORD value = Number(argv[3]);
  Found found{pid, {}};
  EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&found));
  if (found.windows.empty()) throw std::runtime_error("the process has no windows");

  UINT message = WM_POWERBROADCAST;
  WPARAM wParam = PBT_POWERSETTINGCHANGE;
  LPARAM lParam = 0;
  std::optional<RemoteSetting> setting;
  if (what == "console-display") {
    setting.emplace(pid, kConsoleDisplayState, value);
  } else if (what == "session-display") {
    setting.emplace(pid, kSessionDisplayStatus, value);
  } else if (what == "power-saving") {
    setting.emplace(pid, kPowerSavingStatus, value);
  } else if (what == "session") {
    message = WM_WTSSESSION_CHANGE;
    wParam = value;
    lParam = 0;  // the session id; this session's notifications come for this session only
  } else {
    throw std::runtime_error("unknown notification: " + what);
  }
  if (setting) lParam = setting->Address();

  std::string answered;
  for (HWND window : found.windows) {
    DWORD_PTR result = 0;
    // Sent, not posted, as the system does: the setting must outlive the handling.
    const bool done = SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, 5000, &result) != 0;
    if (!answered.empty()) answered += ",";
    answered += done ? std::to_string(result) : "null";
  }
  return "{\"windows\":" + std::to_string(found.windows.size()) + ",\"answered\":[" + answered + "]}";
}

}  // namespace

int main(int argc, char** argv) {
  try {
    std::printf("%s\n", Run(argc, argv).c_str());
    return 0;
  } catch (const std::exception& error) {
    std::printf("{\"error\":\"%s\"}\n", error.what());
    return 2;
  }
}
