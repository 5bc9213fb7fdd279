#pragma once
// The window base every window of the program is built on: its class registered once, the window
// bound to its object from WM_NCCREATE to WM_NCDESTROY, and one window procedure that hands each
// message to the object and reports whatever a handler throws in the application's error box.
#include <windows.h>

#include <string>

namespace ui {

// One message on its way through a window procedure; the handler sets the result.
struct Message {
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result;
};

// A window class of the program, registered with the one window procedure on its first window.
struct WindowClass {
  const char* name;
  UINT style = 0;
  LPCSTR cursor = nullptr;      // a system cursor (IDC_ARROW); none for windows never pointed at
  HBRUSH background = nullptr;  // none when the window paints all of itself
};

// Where and how a window is created; x, y, width and height in the parent's client coordinates.
struct CreateParams {
  std::string caption{};
  DWORD style = 0;
  DWORD exStyle = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  HWND parent = nullptr;
  int id = 0;  // a child's control id
};

class Window {
 public:
  Window() = default;
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Creates the window bound to this object. Throws UiError when the platform refuses it.
  void Create(const WindowClass& windowClass, const CreateParams& params);
  // Destroys the window, unbound first: the object sees none of the messages its end sends.
  void Destroy();
  // Null before creation and once the window is gone (a parent destroyed takes its children along).
  HWND Handle() const { return handle_; }

  // The window's place in its parent's client coordinates (see BoundsInParent); 0 without a window.
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;

 protected:
  // Every message of the bound window; by default the platform's handling.
  virtual void OnMessage(Message& message) { message.result = CallDefault(message); }
  // After the last message, the window gone and unbound. An object that lives exactly as long as
  // its window deletes itself here.
  virtual void FinalMessage() {}
  LRESULT CallDefault(const Message& message) const;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

  HWND handle_ = nullptr;
};

// A window's place in its parent's client coordinates (screen coordinates for a top-level window).
RECT BoundsInParent(HWND window);

}  // namespace ui
