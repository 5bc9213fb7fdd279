// Prints, as JSON, what another process can see of the settings dialog and its message boxes:
//   config_probe dump               every top-level window of the class DuskmeadowForm or #32770
//                                   with its child windows (place in the parent, state)
//   config_probe url-command <protocol> [<command>]
//                                   the command that opens <protocol>: addresses (the default value of
//                                   HKEY_LOCAL_MACHINE\Software\Classes\<protocol>\shell\open\command,
//                                   which the shell reads), replaced by <command> when one is given
//                                   (by nothing when <command> is "-")
//   config_probe volatile-key <path> a volatile key under HKEY_CURRENT_USER (gone with the session),
//                                   under which no lasting key can be made
//   config_probe resource <module> <type> <id> <file>
//                                   writes a resource of a module to a file (type RCDATA or BITMAP;
//                                   a bitmap gets its file header, so picture tools can read it)
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "config/config_controls.h"

namespace {

std::string Escaped(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x80) {  // 8-bit text as Latin-1, so the output stays ASCII
      char buffer[8];
      snprintf(buffer, sizeof buffer, "\\u%04x", c);
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  quoted += Escaped(text);
  quoted += '"';
  return quoted;
}

std::string ClassOf(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

std::string TextOf(HWND window) {
  // WM_GETTEXT is marshalled across processes; GetWindowText would not ask a foreign window.
  int length = static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
  if (length <= 0) return "";
  std::vector<char> buffer(static_cast<size_t>(length) + 1);
  SendMessageA(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
  return buffer.data();
}

std::string Handle(HWND window) { return std::to_string(static_cast<long long>(reinterpret_cast<intptr_t>(window))); }

// Written as left, top, width and height: a RECT of 10, 20, 110, 50 gives [10,20,100,30].
std::string Rect(const RECT& rect) {
  char buffer[64];
  snprintf(buffer, sizeof buffer, "[%ld,%ld,%ld,%ld]", rect.left, rect.top, rect.right - rect.left,
           rect.bottom - rect.top);
  return buffer;
}

// Without a parent or owner GetParent is null, and the rectangle stays in screen coordinates. For
// an owned popup it gives the owner, so the place is then relative to the owner's client area.
RECT PlaceInParent(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// Reads a rectangle a message writes, through memory in the window's own process (for the
// messages of the common controls, which the platform does not carry across processes).
bool RemoteRect(HWND window, UINT message, WPARAM wParam, RECT& rect) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  // Allocating and freeing need PROCESS_VM_OPERATION, the two copies need read and write. When the
  // process cannot be opened, rect keeps what the caller put in.
  HANDLE handle = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
  if (!handle) return false;
  // The address means something only in the other process; here it is just a number to pass in
  // lParam. RECT is four 32-bit values, so its layout is the same in 32-bit and 64-bit processes.
  void* remote = VirtualAllocEx(handle, nullptr, sizeof rect, MEM_COMMIT, PAGE_READWRITE);
  bool ok = false;
  SIZE_T written = 0;
  // The rectangle goes in too, for messages that read and write it.
  if (remote && WriteProcessMemory(handle, remote, &rect, sizeof rect, &written)) {
    // Not every such message reports success (CB_GETDROPPEDCONTROLRECT answers CB_OKAY, 0).
    SendMessageA(window, message, wParam, reinterpret_cast<LPARAM>(remote));
    SIZE_T read = 0;
    ok = ReadProcessMemory(handle, remote, &rect, sizeof rect, &read) && read == sizeof rect;
    VirtualFreeEx(handle, remote, 0, MEM_RELEASE);
  }
  CloseHandle(handle);
  return ok;
}

void DumpChildren(HWND parent, HWND focus, std::string& out);

// Appends one JSON object: the common fields, extras for some classes, then the children through
// DumpChildren. The closing brace must stay the last character, because Dump removes it to add
// fields.
void DumpWindow(HWND window, HWND focus, std::string& out) {
  const std::string windowClass = ClassOf(window);
  const int id = GetDlgCtrlID(window);
  const char* name = config::ControlName(id);
  LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
  out += "{\"hwnd\":" + Handle(window) + ",\"id\":" + std::to_string(id) + ",\"name\":" + Quoted(name ? name : "") +
         ",\"class\":" + Quoted(windowClass) + ",\"text\":" + Quoted(TextOf(window)) +
         ",\"place\":" + Rect(PlaceInParent(window)) + ",\"visible\":" + (IsWindowVisible(window) ? "true" : "false") +
         ",\"style\":" + std::to_string(static_cast<unsigned long>(style)) +
         ",\"exstyle\":" + std::to_string(static_cast<unsigned long>(GetWindowLongPtrA(window, GWL_EXSTYLE))) +
         ",\"focus\":" + (window == focus ? "true" : "false");
  RECT screen{};
  GetWindowRect(window, &screen);
  out += ",\"screen\":" + Rect(screen);
  if (_stricmp(windowClass.c_str(), "ComboBox") == 0) {
    out += ",\"selection\":" + std::to_string(SendMessageA(window, CB_GETCURSEL, 0, 0));
    out += ",\"dropped\":" + std::string(SendMessageA(window, CB_GETDROPPEDSTATE, 0, 0) ? "true" : "false");
    out += ",\"item_height\":" + std::to_string(SendMessageA(window, CB_GETITEMHEIGHT, 0, 0));
    out += ",\"min_visible\":" + std::to_string(SendMessageA(window, CB_GETMINVISIBLE, 0, 0));
    out += ",\"top_index\":" + std::to_string(SendMessageA(window, CB_GETTOPINDEX, 0, 0));
    // The platform carries this one across processes itself.
    RECT list{};
    SendMessageA(window, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
    out += ",\"list_screen\":" + Rect(list);
    out += ",\"count\":" + std::to_string(SendMessageA(window, CB_GETCOUNT, 0, 0));
    out += ",\"items\":[";
    int count = static_cast<int>(SendMessageA(window, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      // The wide form: the 8-bit one comes back cut to its first letter across processes under Wine.
      wchar_t wide[256] = {};
      char item[512] = {};
      // CB_GETLBTEXT takes no buffer size, so the length is asked first. Up to 255 characters fit
      // with the terminating zero; a longer item is not fetched and is listed as an empty string,
      // which keeps the positions right.
      if (SendMessageW(window, CB_GETLBTEXTLEN, i, 0) < static_cast<LRESULT>(std::size(wide))) {
        SendMessageW(window, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(wide));
        WideCharToMultiByte(CP_ACP, 0, wide, -1, item, sizeof item, nullptr, nullptr);
      }
      if (i) out += ",";
      out += Quoted(item);
    }
    out += "]";
  }
  if (_stricmp(windowClass.c_str(), WC_TABCONTROLA) == 0) {
    out += ",\"selection\":" + std::to_string(SendMessageA(window, TCM_GETCURSEL, 0, 0));
    int count = static_cast<int>(SendMessageA(window, TCM_GETITEMCOUNT, 0, 0));
    out += ",\"tabs\":[";
    for (int i = 0; i < count; ++i) {
      // Zeroed for each tab, so one whose process cannot be opened shows as [0,0,0,0] and still
      // keeps its place in the list.
      RECT tab{};
      RemoteRect(window, TCM_GETITEMRECT, static_cast<WPARAM>(i), tab);
      if (i) out += ",";
      out += Rect(tab);
    }
    out += "]";
    RECT display{};
    GetClientRect(window, &display);
    // With FALSE the message turns a window rectangle into the display area inside it: the client
    // area goes in, and what the tabs leave for the page comes out. TRUE would do the reverse.
    RemoteRect(window, TCM_ADJUSTRECT, FALSE, display);
    out += ",\"display\":" + Rect(display);
  }
  if (_stricmp(windowClass.c_str(), "Button") == 0) {
    // The button type is a number in the low bits, not a set of flags. BS_DEFPUSHBUTTON is 1 and
    // BS_AUTOCHECKBOX is 3, so without the mask and the full comparison a check box could pass for
    // a default button.
    out += ",\"default\":" + std::string((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? "true" : "false");
  }
  out += ",\"children\":[";
  DumpChildren(window, focus, out);
  out += "]}";
}

void DumpChildren(HWND parent, HWND focus, std::string& out) {
  bool first = true;
  // Visits direct children only, from the top of the z-order down, and leaves deeper levels to
  // DumpWindow. EnumChildWindows would also give the grandchildren, which would then appear twice.
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!first) out += ",";
    first = false;
    DumpWindow(child, focus, out);
  }
}

struct TopLevels {
  std::vector<HWND> windows;
};

// The class #32770 is the platform's own for dialogs and message boxes, so other programs' dialogs
// are collected too; the process field in the output tells them apart.
BOOL CALLBACK CollectTopLevel(HWND window, LPARAM data) {
  std::string windowClass = ClassOf(window);
  if (windowClass == "DuskmeadowForm" || windowClass == "#32770") {
    reinterpret_cast<TopLevels*>(data)->windows.push_back(window);
  }
  return TRUE;
}

int Dump() {
  TopLevels found;
  EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&found));
  std::string out = "{\"foreground\":" + Handle(GetForegroundWindow()) + ",\"windows\":[";
  bool first = true;
  for (HWND window : found.windows) {
    // GetFocus sees only the calling thread's own queue, so the window's thread is asked instead.
    // The call fails unless cbSize is set; after a failure hwndFocus stays null and no window is
    // marked as focused.
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread);
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    if (!first) out += ",";
    first = false;
    std::string entry;
    DumpWindow(window, thread.hwndFocus, entry);
    // Top-level extras before the closing brace.
    entry.pop_back();
    entry += ",\"owner\":" + Handle(GetWindow(window, GW_OWNER)) +
             ",\"enabled\":" + (IsWindowEnabled(window) ? "true" : "false") +
             ",\"client\":[" + std::to_string(origin.x) + "," + std::to_string(origin.y) + "," +
             std::to_string(client.right) + "," + std::to_string(client.bottom) + "]" +
             ",\"process\":" + std::to_string(static_cast<unsigned long>([&] {
               DWORD process = 0;
               GetWindowThreadProcessId(window, &process);
               return process;
             }())) +
             "}";
    out += entry;
  }
  out += "]}\n";
  fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

// Returns the exit code: 2 when the module does not load, 3 when the resource is missing, 4 when
// the file cannot be opened. A type other than BITMAP is looked up as RCDATA.
int WriteResource(const char* modulePath, const char* type, int id, const char* outPath) {
  // Mapped as data, so none of the module's code runs and its bitness need not match the probe's.
  HMODULE module = LoadLibraryExA(modulePath, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!module) return fprintf(stderr, "cannot load %s\n", modulePath), 2;
  bool bitmap = strcmp(type, "BITMAP") == 0;
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), bitmap ? MAKEINTRESOURCEA(2) : MAKEINTRESOURCEA(10));
  HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
  const auto* data = static_cast<const unsigned char*>(loaded ? LockResource(loaded) : nullptr);
  if (!data) return fprintf(stderr, "no resource %s %d\n", type, id), 3;
  DWORD size = SizeofResource(module, resource);
  FILE* file = fopen(outPath, "wb");
  if (!file) return fprintf(stderr, "cannot write %s\n", outPath), 4;
  if (bitmap) {
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(data);
    // A biClrUsed of 0 means the full palette for the depth: 1 << 4 = 16 entries at 4 bits, 256 at
    // 8 bits, and none above that.
    DWORD colours = header->biClrUsed ? header->biClrUsed : (header->biBitCount <= 8 ? 1u << header->biBitCount : 0);
    BITMAPFILEHEADER fileHeader{};
    fileHeader.bfType = 0x4D42;
    fileHeader.bfSize = sizeof fileHeader + size;
    // The pixels follow both headers and the palette: 14 + 40 + 256 * 4 = 1078 for 8 bits with a
    // full palette, 14 + 40 = 54 for 24 bits without one.
    fileHeader.bfOffBits = sizeof fileHeader + header->biSize + colours * sizeof(RGBQUAD);
    fwrite(&fileHeader, sizeof fileHeader, 1, file);
  }
  fwrite(data, 1, size, file);
  fclose(file);
  FreeLibrary(module);
  return 0;
}

}  // namespace

std::string UrlCommandKey(const char* protocol) {
  return std::string("Software\\Classes\\") + protocol + "\\shell\\open\\command";
}

// Reads the old command before changing it and prints it, so a caller can put it back later. Even
// without a replacement the key is created when missing and opened with full access, which takes
// write rights under HKEY_LOCAL_MACHINE.
int UrlCommand(const char* protocol, const char* replacement) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, UrlCommandKey(protocol).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                      &key, nullptr) != ERROR_SUCCESS) {
    return fprintf(stderr, "cannot open the command of %s\n", protocol), 2;
  }
  char previous[1024] = {};
  // One byte less than the buffer: a registry string may be stored without its terminating zero,
  // and the last byte of the zeroed buffer then supplies it.
  DWORD size = sizeof previous - 1, type = 0;
  bool existed = RegQueryValueExA(key, "", nullptr, &type, reinterpret_cast<BYTE*>(previous), &size) == ERROR_SUCCESS;
  LONG status = ERROR_SUCCESS;
  if (replacement && strcmp(replacement, "-") == 0) {
    status = RegDeleteValueA(key, "");
  } else if (replacement) {
    status = RegSetValueExA(key, "", 0, REG_SZ, reinterpret_cast<const BYTE*>(replacement),
                            static_cast<DWORD>(strlen(replacement) + 1));
  }
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return fprintf(stderr, "cannot set the command of %s\n", protocol), 3;
  printf("{\"existed\":%s,\"command\":%s}\n", existed ? "true" : "false", Quoted(previous).c_str());
  return 0;
}

// The volatile option counts only when the key is created. A lasting key already at the path is
// simply opened and stays lasting, so the path should be a new one.
int VolatileKey(const char* path) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return fprintf(stderr, "cannot create the volatile key %s\n", path), 2;
  }
  RegCloseKey(key);
  printf("{}\n");
  return 0;
}

// Each command checks its own number of arguments; with too few, control falls through to the
// usage text and exit code 1. Extra arguments are ignored.
int main(int argc, char** argv) {
  if (argc >= 2 && strcmp(argv[1], "dump") == 0) return Dump();
  if (argc >= 3 && strcmp(argv[1], "url-command") == 0) return UrlCommand(argv[2], argc >= 4 ? argv[3] : nullptr);
  if (argc >= 3 && strcmp(argv[1], "volatile-key") == 0) return VolatileKey(argv[2]);
  if (argc >= 6 && strcmp(argv[1], "resource") == 0) return WriteResource(argv[2], argv[3], atoi(argv[4]), argv[5]);
  fprintf(stderr,
          "usage: config_probe dump | url-command <protocol> [<command>] | volatile-key <path> |"
          " resource <module> RCDATA|BITMAP <id> <file>\n");
  return 1;
}
