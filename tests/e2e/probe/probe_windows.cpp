// Windows, threads, the cursor and the screen-saver flag as the rest of the session sees them.
#include <windows.h>

#include <stdexcept>

#include "json_writer.h"
#include "probe_commands.h"
#include "ui/window.h"

namespace probe {
namespace {

// Only turns the text into a handle; whether such a window exists is for the caller to find out.
HWND WindowArgument(const Arguments& args, size_t index) {
  if (args.size() <= index) throw std::runtime_error("a window handle is needed");
  return reinterpret_cast<HWND>(static_cast<intptr_t>(ParseNumber(args[index])));
}

// Right and bottom lie just outside the rectangle, so a window at x 10 with width 120 has left 10
// and right 130.
std::string RectJson(const RECT& rect) {
  return Object()
      .Number("left", rect.left)
      .Number("top", rect.top)
      .Number("right", rect.right)
      .Number("bottom", rect.bottom)
      .Json();
}

// Returns a complete JSON value that WindowJson inserts as it stands: an object, or a bare null
// when the system has no GUI state for the thread.
std::string ThreadJson(DWORD thread) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(thread, &info)) return "null";
  return Object()
      .Text("active", HandleText(info.hwndActive))
      .Text("focus", HandleText(info.hwndFocus))
      .Text("capture", HandleText(info.hwndCapture))
      .Number("flags", info.flags)
      .Json();
}

// Describes one window without its children, which DescribeWindow adds. The calls are not tested:
// for a window that closes meanwhile, the zeroed buffers and rectangles are what remains.
std::string WindowJson(HWND window) {
  char className[256] = {}, title[512] = {};
  GetClassNameA(window, className, sizeof className);
  // For a window of another process this reads the stored caption without sending it a message, so
  // a program that hangs does not block the probe. Titles are cut at 511 characters.
  GetWindowTextA(window, title, sizeof title);
  DWORD pid = 0;
  DWORD thread = GetWindowThreadProcessId(window, &pid);
  RECT rect{}, client{};
  GetWindowRect(window, &rect);
  // Client coordinates start at 0,0, so right and bottom are already the width and height.
  GetClientRect(window, &client);
  const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
  const LONG_PTR exStyle = GetWindowLongPtrA(window, GWL_EXSTYLE);
  // A top-level window has the desktop as its parent; that is answered as 0, so parent is set only
  // for real child windows.
  return Object()
      .Text("hwnd", HandleText(window))
      .Text("class", className)
      .Text("title", title)
      .Number("pid", pid)
      .Number("tid", thread)
      .Bool("visible", IsWindowVisible(window) != FALSE)
      .Bool("iconic", IsIconic(window) != FALSE)
      .Number("style", static_cast<uint32_t>(style))
      .Number("exStyle", static_cast<uint32_t>(exStyle))
      .Add("rect", RectJson(rect))
      .Number("clientWidth", client.right)
      .Number("clientHeight", client.bottom)
      .Text("parent",
            HandleText(GetAncestor(window, GA_PARENT) == GetDesktopWindow() ? nullptr : GetAncestor(window, GA_PARENT)))
      .Text("owner", HandleText(GetWindow(window, GW_OWNER)))
      .Bool("foreground", GetForegroundWindow() == window)
      .Add("thread", ThreadJson(thread))
      .Json();
}

// Filter and result of one enumeration, handed to CollectWindow through its context parameter. It
// must outlive the enumeration call, which the local variables of the callers do.
struct Collected {
  std::vector<std::string> items;
  // Empty lets every class through.
  std::string className;
  HWND parent = nullptr;  // only direct children of this one (EnumChildWindows walks all descendants)
};

// Returns TRUE for skipped windows too, since FALSE would end the enumeration and lose the windows
// after it.
BOOL CALLBACK CollectWindow(HWND window, LPARAM context) {
  auto* collected = reinterpret_cast<Collected*>(context);
  // For a button inside a panel inside a dialog, GA_PARENT gives the panel, so describing the
  // dialog lists the panel and leaves out the button.
  if (collected->parent && GetAncestor(window, GA_PARENT) != collected->parent) return TRUE;
  if (!collected->className.empty()) {
    char className[256] = {};
    GetClassNameA(window, className, sizeof className);
    // An exact comparison that heeds case: "button" does not find the class "Button".
    if (collected->className != className) return TRUE;
  }
  collected->items.push_back(WindowJson(window));
  return TRUE;
}

// The context is the list of answers itself, not a Collected.
BOOL CALLBACK CollectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM context) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  // A monitor that cannot be queried is left out, and the others are still listed.
  if (!GetMonitorInfoA(monitor, &info)) return TRUE;
  reinterpret_cast<std::vector<std::string>*>(context)->push_back(
      Object()
          .Add("rect", RectJson(info.rcMonitor))
          .Bool("primary", (info.dwFlags & MONITORINFOF_PRIMARY) != 0)
          .Json());
  return TRUE;
}

}  // namespace

// Base 0 lets the prefix choose the notation: "0x10" is 16, "010" is 8 and "10" is 10. A minus
// sign is accepted, which the handles written by HandleText need.
long long ParseNumber(const std::string& text) {
  char* end = nullptr;
  long long value = std::strtoll(text.c_str(), &end, 0);
  // The end pointer must have reached the terminator, so "12x" is refused. An empty text would
  // pass that test and read as 0, hence its own check.
  if (text.empty() || *end != '\0') throw std::runtime_error("not a number: " + text);
  return value;
}

// Window handles carry 32 significant bits, written here as a signed decimal. The handle with the
// low bits 0xFFFF8001 becomes "-32767", and WindowArgument extends the sign again to get the same
// handle. Null becomes "0".
std::string HandleText(const void* handle) {
  return std::to_string(static_cast<int32_t>(reinterpret_cast<intptr_t>(handle)));
}

// Lists the top-level windows, optionally of one class. No match gives an empty array, not an
// error.
std::string ListWindows(const Arguments& args) {
  Collected collected;
  if (!args.empty()) collected.className = args[0];
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&collected));
  return Array(collected.items);
}

std::string DescribeWindow(const Arguments& args) {
  HWND window = WindowArgument(args, 0);
  if (!IsWindow(window)) return Object().Bool("exists", false).Json();
  Collected children;
  children.parent = window;
  EnumChildWindows(window, CollectWindow, reinterpret_cast<LPARAM>(&children));
  std::string json = WindowJson(window);
  // Takes off the closing brace so that two more members fit into the same object; the last line
  // puts it back. This relies on WindowJson ending in a brace with at least one member before it.
  json.pop_back();
  return json + ",\"exists\":true,\"children\":" + Array(children.items) + "}";
}

std::string DescribeCursor(const Arguments&) {
  CURSORINFO info{};
  info.cbSize = sizeof info;
  if (!GetCursorInfo(&info)) throw std::runtime_error("GetCursorInfo failed");
  return Object()
      .Number("x", info.ptScreenPos.x)
      .Number("y", info.ptScreenPos.y)
      .Bool("showing", (info.flags & CURSOR_SHOWING) != 0)
      .Text("handle", HandleText(info.hCursor))
      .Json();
}

std::string SaverRunning(const Arguments&) {
  BOOL running = FALSE;
  // A query that fails is an error, so it cannot be mistaken for "not running".
  if (!SystemParametersInfoA(SPI_GETSCREENSAVERRUNNING, 0, &running, 0)) throw std::runtime_error("query failed");
  return Object().Bool("running", running != FALSE).Json();
}

// A window of another program coming to the front: what deactivates the saver on a real desktop.
std::string ShowActiveWindow(const Arguments& args) {
  // How long the window stays in front, half a second unless given.
  const long long milliseconds = args.empty() ? 500 : ParseNumber(args[0]);
  ui::Window front;
  front.Create({"DuskProbeFront", 0, nullptr, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))},
               {.caption = "probe",
                .style = WS_POPUP | WS_VISIBLE,
                .exStyle = WS_EX_TOPMOST,
                .x = 10,
                .y = 10,
                .width = 120,
                .height = 80});
  HWND window = front.Handle();
  SetForegroundWindow(window);
  SetActiveWindow(window);
  // The system may refuse the foreground, so the outcome is read back. It is taken before the
  // wait, as another window may come forward during it.
  const bool wasForeground = GetForegroundWindow() == window;
  // A fixed end time, because messages wake the wait early: with end 10500 and a wake at 10200,
  // the next wait is for 300 at most. The loop's now < end also keeps that unsigned difference
  // from wrapping.
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
  MSG message;
  for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  }
  return Object().Text("hwnd", HandleText(window)).Bool("wasForeground", wasForeground).Json();
}

// What a window manager sends, such as the system command to minimise.
std::string PostToWindow(const Arguments& args) {
  if (args.size() < 4) throw std::runtime_error("post <hwnd> <message> <wParam> <lParam>");
  // Posting only queues the message, so true does not mean that the window has handled it. Numbers
  // may be hexadecimal, such as 0x112 for a system command.
  const bool posted =
      PostMessageA(WindowArgument(args, 0), static_cast<UINT>(ParseNumber(args[1])),
                   static_cast<WPARAM>(ParseNumber(args[2])), static_cast<LPARAM>(ParseNumber(args[3])));
  return Object().Bool("posted", posted).Json();
}

// The monitors as programs see them, and the virtual screen that holds them all.
std::string ListMonitors(const Arguments&) {
  std::vector<std::string> monitors;
  // CollectMonitor never stops the enumeration, so a false result here is a real failure.
  if (!EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&monitors))) {
    throw std::runtime_error("EnumDisplayMonitors failed");
  }
  // The metrics give origin and size, while RectJson wants edges. With a 1920 wide monitor to the
  // left of an equal primary one, the origin is -1920 and the width 3840, so right is 1920.
  const RECT virtualScreen{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                           GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                           GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  return Object().Add("monitors", Array(monitors)).Add("virtual", RectJson(virtualScreen)).Json();
}

}  // namespace probe
