// Plays the display settings' preview box: a window with a child of the preview's size, whose handle
// is printed (decimal, one line) for the test to pass to the saver as /p <hwnd>. Commands, one a line
// on stdin, each answered with one line:
//   destroy  destroys the child (as the display settings do when they close)  -> "destroyed"
//   focus    gives the keyboard focus to the saver's window inside the child   -> "focused <hwnd>" or "nofocus"
//   quit     ends the program                                                  -> "bye"
// Usage: dusk_preview_host [width height]   (default 152 112, the classic preview size)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ui/window.h"

namespace {

constexpr UINT kCommand = WM_APP + 1;  // lParam: a heap copy of the command line

ui::Window child;

// Reads commands on a thread of its own, so the window thread keeps pumping its messages.
DWORD WINAPI ReadCommands(LPVOID mainThread) {
  char line[256];
  while (std::fgets(line, sizeof line, stdin)) {
    std::string command(line);
    while (!command.empty() && (command.back() == '\n' || command.back() == '\r')) command.pop_back();
    PostThreadMessageA(static_cast<DWORD>(reinterpret_cast<uintptr_t>(mainThread)), kCommand, 0,
                       reinterpret_cast<LPARAM>(new std::string(command)));
  }
  PostThreadMessageA(static_cast<DWORD>(reinterpret_cast<uintptr_t>(mainThread)), kCommand, 0,
                     reinterpret_cast<LPARAM>(new std::string("quit")));
  return 0;
}

void Answer(const std::string& text) {
  std::printf("%s\n", text.c_str());
  std::fflush(stdout);
}

// The saver's window lives in another thread (and process): its focus can only be set with the two
// threads' input attached, as the system does for a window and a child of another thread.
void FocusSaver() {
  HWND saver = child.Handle() ? GetWindow(child.Handle(), GW_CHILD) : nullptr;
  if (!saver) {
    Answer("nofocus");
    return;
  }
  const DWORD saverThread = GetWindowThreadProcessId(saver, nullptr);
  AttachThreadInput(GetCurrentThreadId(), saverThread, TRUE);
  SetFocus(saver);
  const bool focused = GetFocus() == saver;
  Answer(focused ? "focused " + std::to_string(static_cast<int32_t>(reinterpret_cast<intptr_t>(saver))) : "nofocus");
}

}  // namespace

int main(int argc, char** argv) {
  const int width = argc >= 3 ? std::atoi(argv[1]) : 152;
  const int height = argc >= 3 ? std::atoi(argv[2]) : 112;
  const ui::WindowClass hostClass{"DuskPreviewHost", 0, nullptr, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH))};
  ui::Window frame;
  try {
    frame.Create(hostClass, {.caption = "Preview host",
                             .style = WS_POPUP | WS_VISIBLE,
                             .x = 100,
                             .y = 100,
                             .width = width + 80,
                             .height = height + 80});
    child.Create(hostClass, {.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                             .x = 40,
                             .y = 30,
                             .width = width,
                             .height = height,
                             .parent = frame.Handle()});
  } catch (const std::exception&) {
    Answer("error");
    return 1;
  }
  Answer(std::to_string(static_cast<int32_t>(reinterpret_cast<intptr_t>(child.Handle()))));
  CreateThread(nullptr, 0, ReadCommands, reinterpret_cast<LPVOID>(static_cast<uintptr_t>(GetCurrentThreadId())), 0,
               nullptr);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (message.hwnd == nullptr && message.message == kCommand) {
      std::string* command = reinterpret_cast<std::string*>(message.lParam);
      if (*command == "destroy") {
        child.Destroy();
        Answer("destroyed");
      } else if (*command == "focus") {
        FocusSaver();
      } else if (*command == "quit") {
        delete command;
        Answer("bye");
        break;
      } else {
        Answer("unknown");
      }
      delete command;
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}
