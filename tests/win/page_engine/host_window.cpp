/*
 * Hosts a page view in a plain black window, pumps the thread's messages while tests wait, and
 * copies the screen's pixels back for comparison. The waiting functions dispatch messages on the
 * calling thread, so timers and paints of the view run inside them. A test usually places the
 * view, changes something, pumps until the effect has arrived and only then captures the screen.
 */
#include "host_window.h"

#include <stdexcept>

#include "ui/dib_section.h"
#include "ui/win_handles.h"

namespace page_engine_test {

HostWindow::HostWindow(int width, int height) : width_(width), height_(height) {
  static const ui::WindowClass hostClass{"DuskmeadowPageViewTestHost", 0, nullptr,
                                         static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))};
  Create(hostClass, {.caption = "page view test",
                     .style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                     .exStyle = WS_EX_TOPMOST,
                     .width = width,
                     .height = height});
  PumpFor(50);
}

void HostWindow::OnMessage(ui::Message& message) {
  if (message.msg == WM_KEYDOWN) ++keyDowns_;
  message.result = CallDefault(message);
}

void PlaceLikeTheSlideshow(page_engine::WebBrowser& browser, int windowWidth, int windowHeight) {
  // For a window 800 wide and a 17-pixel scroll bar this gives 821, from -2 to 819: the two-pixel
  // border and the scroll bar fall outside the window.
  browser.SetBounds(-2, -2, windowWidth + GetSystemMetrics(SM_CXHSCROLL) + 4,
                    windowHeight + GetSystemMetrics(SM_CYVSCROLL) + 4);
  if (browser.ClientWidth() < 700) browser.SetClientWidth(700);
}

void PumpFor(int milliseconds) {
  PumpUntil([] { return false; }, milliseconds);
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMilliseconds) {
  const ULONGLONG deadline = GetTickCount64() + ULONGLONG(timeoutMilliseconds);
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    // Checked after the queue is drained and before the clock, so even a timeout of 0 handles what
    // is waiting and tests once.
    if (done()) return true;
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return false;
    // Waits 5 ms at most, because `done` may turn true without a message arriving.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(deadline - now < 5 ? deadline - now : 5), QS_ALLINPUT);
  }
}

bool PumpBusyUntil(HWND busy, const std::function<bool()>& done, int timeoutMilliseconds) {
  constexpr UINT kBusyMessage = WM_APP + 0x3F0;
  const ULONGLONG deadline = GetTickCount64() + ULONGLONG(timeoutMilliseconds);
  if (!PostMessageW(busy, kBusyMessage, 0, 0)) return false;
  while (!done()) {
    if (GetTickCount64() >= deadline) return false;
    MSG message;
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) return false;  // the busy message is always there
    if (message.hwnd == busy && message.message == kBusyMessage) {
      // Posted again as soon as it is taken, which keeps one in the queue.
      if (!PostMessageW(busy, kBusyMessage, 0, 0)) return false;
      Sleep(1);  // no user wait: the thread stays busy
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return true;
}

page_engine::Frame CaptureScreen(int left, int top, int width, int height) {
  page_engine::Frame frame(width, height);
  const ui::WindowDC screen(nullptr);
  const ui::UniqueMemoryDC memory(CreateCompatibleDC(screen.get()));
  const ui::DibSection dib = ui::CreateTopDownDib(width, height, 32);
  if (!dib || !memory) throw std::runtime_error("cannot make a capture bitmap");
  {
    const ui::SelectedObject selection(memory.get(), dib.bitmap.get());
    if (!BitBlt(memory.get(), 0, 0, width, height, screen.get(), left, top, SRCCOPY)) {
      throw std::runtime_error("cannot read the screen");
    }
  }
  // GDI may batch its calls; the copy must be finished before the bitmap's memory is read
  // directly.
  GdiFlush();
  const auto* pixels = static_cast<const uint32_t*>(dib.bits);
  // Drops the unused top byte, so that pixels compare by colour alone.
  for (size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = pixels[i] & 0x00FFFFFF;
  return frame;
}

}  // namespace page_engine_test
