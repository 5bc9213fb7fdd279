/*
 * Wraps the real web browser in a view that passes each call on and, at the second navigation,
 * raises the fault that DUSK_FAULT describes. MakeFaultyPageView parses the variable when it
 * builds a view, and the parsed fault stays fixed for that view's life. Navigate counts the calls
 * and picks the route: it fails on the spot, posts a message to a hidden window, or starts a
 * thread. The three routes all end in Fail.
 */
#include "faulty_page_view.h"

#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

#include "slideshow/show/win/web_browser_factory.h"

namespace faulty {
namespace {

enum class Where { Nowhere, Tick, Handler, Thread };
enum class What { Crash, Terminate, Throw };

// The What to carry out travels in wParam.
constexpr UINT kFailNow = WM_APP + 0x66;

void Fail(What what) {
  switch (what) {
    case What::Crash: {
      // The volatile pointer keeps the compiler from reasoning that it is null, and the volatile
      // int keeps the store from being dropped.
      volatile int* volatile nowhere = nullptr;
      *nowhere = 1;
      break;
    }
    case What::Terminate:
      std::terminate();
    case What::Throw:
      throw std::runtime_error("a fault on purpose");
  }
}

struct Fault {
  // Nowhere makes a default Fault harmless, whatever its what says.
  Where where = Where::Nowhere;
  What what = What::Crash;
};

Fault FaultFromEnvironment() {
  const char* text = std::getenv("DUSK_FAULT");
  if (!text) return {};
  const std::string fault = text;
  // The first dash splits the text: "tick-crash" gives "tick" and "crash", while "tick-crash-now"
  // gives "crash-now", which matches no name and so yields no fault.
  const size_t dash = fault.find('-');
  if (dash == std::string::npos) return {};
  const std::string where = fault.substr(0, dash), what = fault.substr(dash + 1);
  Fault result;
  if (where == "tick") result.where = Where::Tick;
  else if (where == "handler") result.where = Where::Handler;
  else if (where == "thread") result.where = Where::Thread;
  else return {};
  if (what == "crash") result.what = What::Crash;
  else if (what == "terminate") result.what = What::Terminate;
  else if (what == "throw") result.what = What::Throw;
  else return {};
  return result;
}

// A plain window of its own, outside the program's window classes: nothing of the program stands
// between its procedure and the message loop.
LRESULT CALLBACK FailingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kFailNow) Fail(static_cast<What>(wParam));
  return DefWindowProcA(window, message, wParam, lParam);
}

// Nothing of the program runs on this thread: whatever it throws escapes every handler.
DWORD WINAPI FailingThread(void* what) {
  // The pointer is the enum value itself, cast the same way in Navigate, so no memory has to
  // outlive the call that started the thread.
  Fail(static_cast<What>(reinterpret_cast<INT_PTR>(what)));
  return 0;
}

HWND MakeFailingWindow() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = FailingProcedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "DuskmeadowFaultOnPurpose";
  // For a second view the class already exists and this call fails, but the window is still
  // created from the earlier registration.
  RegisterClassA(&windowClass);
  return CreateWindowExA(0, windowClass.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

class FaultyPageView : public page_engine::WebBrowser {
 public:
  FaultyPageView(std::unique_ptr<page_engine::WebBrowser> real, Fault fault)
      : real_(std::move(real)), fault_(fault), failing_(MakeFailingWindow()) {}
  ~FaultyPageView() override {
    // Windows lets a window be destroyed only by the thread that created it, so the view must be
    // made and released on the same thread.
    if (failing_) DestroyWindow(failing_);
  }

  void Navigate(const std::string& path) override {
    real_->Navigate(path);
    // The first navigation shows the black start page; the second the first photograph, in a tick.
    if (++navigations_ != 2) return;
    // Fails before Navigate returns, so a thrown exception reaches Navigate's caller.
    if (fault_.where == Where::Tick) Fail(fault_.what);
    // Posting returns at once; the fault comes when this thread's message loop dispatches the
    // message, with Navigate no longer on the stack.
    if (fault_.where == Where::Handler) PostMessageA(failing_, kFailNow, static_cast<WPARAM>(fault_.what), 0);
    if (fault_.where == Where::Thread) {
      HANDLE thread = CreateThread(nullptr, 0, FailingThread,
                                   reinterpret_cast<void*>(static_cast<INT_PTR>(fault_.what)), 0, nullptr);
      if (!thread) throw std::runtime_error("cannot start the failing thread");
      // Closing the handle does not stop the thread.
      CloseHandle(thread);
    }
  }
  void Refresh() override { real_->Refresh(); }
  bool Visible() const override { return real_->Visible(); }
  void SetVisible(bool visible) override { real_->SetVisible(visible); }
  void SetBounds(int left, int top, int width, int height) override { real_->SetBounds(left, top, width, height); }
  int Left() const override { return real_->Left(); }
  int Top() const override { return real_->Top(); }
  int Width() const override { return real_->Width(); }
  int Height() const override { return real_->Height(); }
  int ClientWidth() const override { return real_->ClientWidth(); }
  void SetClientWidth(int width) override { real_->SetClientWidth(width); }

 private:
  std::unique_ptr<page_engine::WebBrowser> real_;
  Fault fault_;
  HWND failing_;
  int navigations_ = 0;
};

}  // namespace

std::unique_ptr<page_engine::WebBrowser> MakeFaultyPageView(HWND parent) {
  return std::make_unique<FaultyPageView>(slideshow::MakeWebBrowser1(parent), FaultFromEnvironment());
}

}  // namespace faulty
