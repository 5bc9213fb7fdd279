// The settings dialog and its message boxes as another process sees them: every top-level window
// of the class DuskmeadowForm or #32770 with its child windows (place in the parent, state).
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/config_controls.h"
#include "json_writer.h"
#include "probe_commands.h"
#include "ui/wide_text.h"

namespace probe {
namespace {

std::string ClassOf(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

std::string TextOf(HWND window) {
  // WM_GETTEXT is marshalled across processes; GetWindowText would not ask a foreign window. Wide
  // and given as UTF-8: the text as the window holds it, not as this program's code page can say it.
  int length = static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
  // Covers an empty text as well as a failed call.
  if (length <= 0) return "";
  // The extra element holds the terminator, which the size passed with WM_GETTEXT has to include.
  std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
  SendMessageW(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
  return ui::Utf8(buffer.data());
}

// Going through intptr_t keeps the sign, so a 32-bit handle with its top bit set comes out
// negative.
int64_t Handle(HWND window) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(window)); }

// [left, top, width, height]
std::string Rect(const RECT& rect) {
  return Array({std::to_string(rect.left), std::to_string(rect.top), std::to_string(rect.right - rect.left),
                std::to_string(rect.bottom - rect.top)});
}

RECT PlaceInParent(HWND window) {
  // The rectangle is passed as two points, from screen to the parent's client coordinates. Where
  // GetParent gives null the target is the desktop, and the screen coordinates stay as they are.
  RECT rect{};
  GetWindowRect(window, &rect);
  MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// Reads a rectangle a message writes, through memory in the window's own process (for the
// messages of the common controls, which the platform does not carry across processes).
bool RemoteRect(HWND window, UINT message, WPARAM wParam, RECT& rect) {
  // The memory must belong to the process that owns the window, because the control will use the
  // address as its own.
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  HANDLE handle = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
  // The caller's rectangle is left as it was, so whatever it held before the call serves as the
  // answer.
  if (!handle) return false;
  void* remote = VirtualAllocEx(handle, nullptr, sizeof rect, MEM_COMMIT, PAGE_READWRITE);
  bool ok = false;
  SIZE_T written = 0;
  // The rectangle goes in too, for messages that read and write it.
  if (remote && WriteProcessMemory(handle, remote, &rect, sizeof rect, &written)) {
    // Not every such message reports success (CB_GETDROPPEDCONTROLRECT answers CB_OKAY, 0).
    SendMessageA(window, message, wParam, reinterpret_cast<LPARAM>(remote));
    SIZE_T read = 0;
    // Success means that the rectangle was read back whole, not that the control understood the
    // message. SendMessage has returned by now, so the control has finished writing.
    ok = ReadProcessMemory(handle, remote, &rect, sizeof rect, &read) && read == sizeof rect;
    VirtualFreeEx(handle, remote, 0, MEM_RELEASE);
  }
  CloseHandle(handle);
  return ok;
}

void AddComboBox(HWND window, Object& out) {
  // The selection is -1 when nothing is chosen.
  out.Number("selection", SendMessageA(window, CB_GETCURSEL, 0, 0))
      .Bool("dropped", SendMessageA(window, CB_GETDROPPEDSTATE, 0, 0) != 0)
      .Number("item_height", SendMessageA(window, CB_GETITEMHEIGHT, 0, 0))
      .Number("min_visible", SendMessageA(window, CB_GETMINVISIBLE, 0, 0))
      .Number("top_index", SendMessageA(window, CB_GETTOPINDEX, 0, 0));
  // The platform carries this one across processes itself.
  RECT list{};
  SendMessageA(window, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
  const int count = static_cast<int>(SendMessageA(window, CB_GETCOUNT, 0, 0));
  std::vector<std::string> items;
  // A failed count is -1, which gives an empty list.
  for (int i = 0; i < count; ++i) {
    // The wide form: the 8-bit one comes back cut to its first letter across processes under Wine.
    wchar_t wide[256] = {};
    char item[512] = {};
    // Up to 255 characters fit beside the terminator. A longer item is reported as an empty
    // string, which keeps the later items at their own indexes.
    if (SendMessageW(window, CB_GETLBTEXTLEN, i, 0) < static_cast<LRESULT>(std::size(wide))) {
      SendMessageW(window, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(wide));
      WideCharToMultiByte(CP_ACP, 0, wide, -1, item, sizeof item, nullptr, nullptr);
    }
    items.push_back(Quote(item));
  }
  out.Add("list_screen", Rect(list)).Number("count", count).Add("items", Array(items));
}

void AddTabControl(HWND window, Object& out) {
  out.Number("selection", SendMessageA(window, TCM_GETCURSEL, 0, 0));
  const int count = static_cast<int>(SendMessageA(window, TCM_GETITEMCOUNT, 0, 0));
  std::vector<std::string> tabs;
  for (int i = 0; i < count; ++i) {
    RECT tab{};
    // The result is not needed: if the memory cannot be reached, the tab is reported as four zeros
    // and the list still has one entry for each tab.
    RemoteRect(window, TCM_GETITEMRECT, static_cast<WPARAM>(i), tab);
    tabs.push_back(Rect(tab));
  }
  RECT display{};
  GetClientRect(window, &display);
  // With FALSE the message turns the control's whole rectangle into the area left for a page, so
  // the client rectangle goes in and the smaller one comes back, both relative to the control.
  RemoteRect(window, TCM_ADJUSTRECT, FALSE, display);
  out.Add("tabs", Array(tabs)).Add("display", Rect(display));
}

// Declared ahead because DescribeChildren and DescribeWindow call each other, one level of the
// window tree at a time.
std::string DescribeWindow(HWND window, HWND focus, bool topLevel);

std::string DescribeChildren(HWND parent, HWND focus) {
  std::vector<std::string> children;
  // Walks the direct children in Z order, topmost first; deeper ones come from the recursion. If a
  // child is destroyed during the walk, GetWindow gives null and the list ends there.
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(DescribeWindow(child, focus, false));
  }
  return Array(children);
}

std::string DescribeWindow(HWND window, HWND focus, bool topLevel) {
  const std::string windowClass = ClassOf(window);
  const int id = GetDlgCtrlID(window);
  // Null for an id without a name, which is then written as an empty string.
  const char* name = config::ControlName(id);
  const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
  RECT screen{};
  GetWindowRect(window, &screen);
  Object out;
  // The styles pass through unsigned long, which is 32 bits on Windows, so WS_POPUP (0x80000000)
  // is written as 2147483648 and not as a negative number.
  out.Number("hwnd", Handle(window))
      .Number("id", id)
      .Text("name", name ? name : "")
      .Text("class", windowClass)
      .Text("text", TextOf(window))
      .Add("place", Rect(PlaceInParent(window)))
      .Bool("visible", IsWindowVisible(window) != 0)
      .Number("style", static_cast<unsigned long>(style))
      .Number("exstyle", static_cast<unsigned long>(GetWindowLongPtrA(window, GWL_EXSTYLE)))
      .Bool("focus", window == focus)
      .Add("screen", Rect(screen));
  // Window class names ignore case, so the comparison does too. The extra messages go only to the
  // classes that understand them, since the same numbers may mean something else to another
  // window.
  if (_stricmp(windowClass.c_str(), "ComboBox") == 0) AddComboBox(window, out);
  if (_stricmp(windowClass.c_str(), WC_TABCONTROLA) == 0) AddTabControl(window, out);
  if (_stricmp(windowClass.c_str(), "Button") == 0) {
    // The button type is a number in the low bits, not a set of flags: BS_AUTOCHECKBOX is 3 and
    // shares a bit with BS_DEFPUSHBUTTON, which is 1, so the whole field is compared. A check box
    // in the third, indeterminate state counts as not checked.
    out.Bool("default", (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
        .Bool("checked", SendMessageA(window, BM_GETCHECK, 0, 0) == BST_CHECKED);
  }
  out.Add("children", DescribeChildren(window, focus));
  if (topLevel) {
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    // The client rectangle starts at 0,0, so this point with client.right and client.bottom gives
    // left, top, width and height on the screen.
    ClientToScreen(window, &origin);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // The owner is 0 for a window without one; otherwise it ties a message box to the window that
    // opened it.
    out.Number("owner", Handle(GetWindow(window, GW_OWNER)))
        .Bool("enabled", IsWindowEnabled(window) != 0)
        .Add("client", Array({std::to_string(origin.x), std::to_string(origin.y), std::to_string(client.right),
                              std::to_string(client.bottom)}))
        .Number("process", process);
  }
  return out.Json();
}

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM data) {
  const std::string windowClass = ClassOf(window);
  if (windowClass == "DuskmeadowForm" || windowClass == "#32770") {
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
  }
  // TRUE keeps the enumeration going, so several open dialogs are all gathered.
  return TRUE;
}

}  // namespace

std::string DumpDialogs(const Arguments&) {
  std::vector<HWND> found;
  // The handles are gathered first and described afterwards, so no messages are sent to the
  // windows from inside the enumeration.
  EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&found));
  std::vector<std::string> windows;
  for (HWND window : found) {
    GUITHREADINFO thread{};
    // GetGUIThreadInfo fails unless the size is set. After a failure hwndFocus stays null and no
    // control is marked as focused.
    thread.cbSize = sizeof thread;
    // GetFocus would answer for the calling thread only, so the focus is asked of the thread that
    // owns each dialog.
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread);
    windows.push_back(DescribeWindow(window, thread.hwndFocus, true));
  }
  return Object().Number("foreground", Handle(GetForegroundWindow())).Add("windows", Array(windows)).Json();
}

std::string WriteResource(const Arguments& args) {
  if (args.size() < 4) throw std::runtime_error("missing arguments");
  const std::string& modulePath = args[0];
  const bool bitmap = args[1] == "BITMAP";
  if (!bitmap && args[1] != "RCDATA") throw std::runtime_error("resource type must be RCDATA or BITMAP");
  const int id = static_cast<int>(ParseNumber(args[2]));
  // Loaded as data, the module runs none of its code, and its resources can be read even if it was
  // built for another processor.
  HMODULE module =
      LoadLibraryExA(modulePath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!module) throw std::runtime_error("cannot load " + modulePath);
  // Frees the module on each way out, the throws included. The resource data lies inside the
  // mapped module, so it must stay loaded until the bytes have been copied.
  struct Unload {
    HMODULE module;
    ~Unload() { FreeLibrary(module); }
  } unload{module};
  // 2 and 10 are the values of RT_BITMAP and RT_RCDATA.
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), bitmap ? MAKEINTRESOURCEA(2) : MAKEINTRESOURCEA(10));
  // A failure at any step carries a null on to the one check below.
  HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
  const auto* data = static_cast<const unsigned char*>(loaded ? LockResource(loaded) : nullptr);
  if (!data) throw std::runtime_error("no resource " + args[1] + " " + args[2]);
  const DWORD size = SizeofResource(module, resource);
  std::string bytes;
  if (bitmap) {
    // A bitmap file header in front, so picture tools can read it.
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(data);
    // A biClrUsed of 0 stands for the full palette at 8 bits or fewer: 4 bits give 16 colours and
    // 8 bits give 256, while 24 bits give none.
    const DWORD colours =
        header->biClrUsed ? header->biClrUsed : (header->biBitCount <= 8 ? 1u << header->biBitCount : 0);
    BITMAPFILEHEADER fileHeader{};
    // Stored low byte first, this is the "BM" that opens a bitmap file.
    fileHeader.bfType = 0x4D42;
    fileHeader.bfSize = sizeof fileHeader + size;
    // The pixels follow both headers and the palette: a 40-byte info header with 16 colours gives
    // 14 + 40 + 64 = 118.
    fileHeader.bfOffBits = sizeof fileHeader + header->biSize + colours * sizeof(RGBQUAD);
    bytes.assign(reinterpret_cast<const char*>(&fileHeader), sizeof fileHeader);
  }
  bytes.append(reinterpret_cast<const char*>(data), size);
  FILE* file = std::fopen(args[3].c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + args[3]);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose comes first in the condition so that the file is closed even after a short write. Its
  // own result counts too, because buffered bytes may reach the disk only then.
  if (std::fclose(file) != 0 || !written) throw std::runtime_error("cannot write " + args[3]);
  // For a bitmap the count includes the 14 bytes of the added file header.
  return Object().Number("bytes", static_cast<int64_t>(bytes.size())).Json();
}

}  // namespace probe
