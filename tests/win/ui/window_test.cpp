// The window base: binding from WM_NCCREATE to WM_NCDESTROY, errors of handlers reported through the
// application, the window's end, and bounds in the parent.
#include <gtest/gtest.h>

#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ui/application.h"
#include "ui/ui_error.h"
#include "ui/window.h"

namespace {

// Real windows of a probe class derived from ui::Window are created, sent messages and destroyed,
// and the tests then compare what the probe logged with what Handle() and the application report.
// A message sent with SendMessageA ends in OnMessage, which logs it first and then either throws
// or hands it to CallDefault. Errors thrown by a handler surface through the reporter of the one
// shared Application, so the fixture installs its own before each test and takes it out
// afterwards.
const ui::WindowClass kProbeClass{"DuskmeadowWindowTest"};

// Records what it was sent; throws on WM_USER after setting a result.
class ProbeWindow : public ui::Window {
 public:
  explicit ProbeWindow(HWND parent = nullptr, DWORD style = WS_POPUP, int x = 0, int y = 0) {
    // Called from this constructor's body: the members are initialised and virtual calls already
    // reach this class, so messages sent during creation land in the log.
    Create(kProbeClass, {.style = style, .x = x, .y = y, .width = 50, .height = 40, .parent = parent});
  }

  HWND handleAtCreate = nullptr;
  std::vector<UINT> seen;
  int finalMessages = 0;

 protected:
  void OnMessage(ui::Message& message) override {
    seen.push_back(message.msg);
    if (message.msg == WM_CREATE) handleAtCreate = Handle();
    if (message.msg == WM_USER) {
      // Set before the throw, so a test can check that the sender still receives 7.
      message.result = 7;
      throw std::runtime_error("handler failed");
    }
    // The result matters during creation too: Windows gives up on a window whose WM_NCCREATE is
    // answered with zero.
    message.result = CallDefault(message);
  }
  void FinalMessage() override { ++finalMessages; }
};

bool Saw(const ProbeWindow& window, UINT message) {
  for (UINT seen : window.seen) {
    if (seen == message) return true;
  }
  return false;
}

class WindowBase : public testing::Test {
 protected:
  void SetUp() override {
    ui::Application::Instance().SetErrorReporter([this](const std::string& text) { errors_.push_back(text); });
  }
  // The reporter captures this fixture, so it must not outlive it.
  void TearDown() override { ui::Application::Instance().SetErrorReporter(nullptr); }

  std::vector<std::string> errors_;
};

TEST_F(WindowBase, BoundBeforeCreationMessagesArrive) {
  ProbeWindow window;
  ASSERT_NE(window.Handle(), nullptr);
  EXPECT_EQ(window.handleAtCreate, window.Handle());
  EXPECT_EQ(window.seen.front(), static_cast<UINT>(WM_NCCREATE));
  // A second window of the class: registered once, bound to its own object.
  ProbeWindow second;
  EXPECT_NE(second.Handle(), window.Handle());
  SendMessageA(second.Handle(), WM_APP, 0, 0);
  EXPECT_TRUE(Saw(second, WM_APP));
  EXPECT_FALSE(Saw(window, WM_APP));
}

TEST_F(WindowBase, ErrorOfAHandlerIsReportedAndTheWindowGoesOn) {
  ProbeWindow window;
  EXPECT_EQ(SendMessageA(window.Handle(), WM_USER, 0, 0), 7) << "the result set before the error stands";
  EXPECT_EQ(errors_, std::vector<std::string>{"handler failed"});
  SendMessageA(window.Handle(), WM_APP, 0, 0);
  EXPECT_TRUE(Saw(window, WM_APP));
  EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(WindowBase, ParentDestroyedUnbindsTheChild) {
  // On the heap, so that the parent can end while the child object lives on; Windows destroys
  // child windows together with their parent.
  auto* parent = new ProbeWindow;
  ProbeWindow child(parent->Handle(), WS_CHILD);
  delete parent;
  EXPECT_EQ(child.Handle(), nullptr);
  EXPECT_TRUE(Saw(child, WM_NCDESTROY));
  EXPECT_EQ(child.finalMessages, 1);
  child.Destroy();  // nothing left to destroy
  EXPECT_EQ(child.finalMessages, 1);
}

TEST_F(WindowBase, DestroyUnbindsBeforeTheWindowEnds) {
  ProbeWindow window;
  // Copied first, because Handle() is null once Destroy has run.
  HWND handle = window.Handle();
  window.Destroy();
  EXPECT_EQ(window.Handle(), nullptr);
  EXPECT_FALSE(IsWindow(handle));
  // Unlike a child ended by its parent, a window ended through Destroy hears nothing of it:
  // neither WM_DESTROY nor FinalMessage reaches the object.
  EXPECT_FALSE(Saw(window, WM_DESTROY));
  EXPECT_EQ(window.finalMessages, 0);
}

TEST_F(WindowBase, RefusedWindowThrowsNamingItsClass) {
  try {
    ProbeWindow orphan(reinterpret_cast<HWND>(static_cast<INT_PTR>(0x7FFF0000)), WS_CHILD);
    FAIL() << "a child of no window was created";
  } catch (const ui::UiError& error) {
    EXPECT_NE(std::string(error.what()).find("DuskmeadowWindowTest"), std::string::npos) << error.what();
  }
  // The failure goes to the creator as an exception and is not reported a second time.
  EXPECT_TRUE(errors_.empty());
}

TEST_F(WindowBase, BoundsInParentAreClientCoordinatesForAChildAndScreenOnesOtherwise) {
  // The border sets the client area off from the window's corner, so child bounds measured from
  // that corner would not start at 7, 5. Right and bottom add the size of 50 by 40: 120 + 50 = 170
  // and 90 + 40 = 130.
  ProbeWindow top(nullptr, WS_POPUP | WS_BORDER, 120, 90);
  ProbeWindow child(top.Handle(), WS_CHILD, 7, 5);
  struct Case {
    const char* name;
    HWND window;
    RECT expected;
  } cases[] = {
      {"top-level", top.Handle(), {120, 90, 170, 130}},
      {"child", child.Handle(), {7, 5, 57, 45}},
      {"none", nullptr, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const RECT bounds = ui::BoundsInParent(c.window);
    EXPECT_EQ(bounds.left, c.expected.left) << c.name;
    EXPECT_EQ(bounds.top, c.expected.top) << c.name;
    EXPECT_EQ(bounds.right, c.expected.right) << c.name;
    EXPECT_EQ(bounds.bottom, c.expected.bottom) << c.name;
  }
}

}  // namespace
