#pragma once
// A top-level window standing in for the slideshow window: it hosts the page view the way the
// slideshow places it, pumps messages for the tests and reads back what reached the screen.
#include <windows.h>

#include <functional>

#include "page_engine/frame.h"
#include "page_engine/web_browser.h"
#include "ui/window.h"

namespace page_engine_test {

class HostWindow : public ui::Window {
 public:
  // A borderless black window at the screen's top-left corner.
  HostWindow(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int KeyDownsReceived() const { return keyDowns_; }

 private:
  void OnMessage(ui::Message& message) override;

  int width_;
  int height_;
  int keyDowns_ = 0;
};

// The slideshow's placement: border and scroll bars outside the window, client width at least 700.
void PlaceLikeTheSlideshow(page_engine::WebBrowser& browser, int windowWidth, int windowHeight);

void PumpFor(int milliseconds);
// Pumps until `done` holds or the time is up; returns whether it held.
bool PumpUntil(const std::function<bool()>& done, int timeoutMilliseconds);
// The same without ever letting the thread idle: a message of `busy`'s is always in the queue, as
// when views on several monitors have their frames due one after the other. (Wine hands the
// windows' pixels to the X server when the thread idles.)
bool PumpBusyUntil(HWND busy, const std::function<bool()>& done, int timeoutMilliseconds);

// What the screen shows in the rectangle, read through the screen's device context.
page_engine::Frame CaptureScreen(int left, int top, int width, int height);

}  // namespace page_engine_test
