// Stand-ins that let the .scr link before its run paths exist; each one only returns. Delete a
// definition here as soon as its real run path lands (password change, slideshow, settings dialog),
// and this file with the last of them.

#include <memory>

#include "slideshow/win/web_browser_factory.h"

namespace slideshow {
namespace {

// Until the page engine's control lands: takes the pages and shows nothing (the window stays black).
class PendingBrowser : public page_engine::WebBrowser {
 public:
  void Navigate(const std::string&) override {}
  bool Visible() const override { return visible_; }
  void SetVisible(bool visible) override { visible_ = visible; }
  void SetBounds(int left, int top, int width, int height) override {
    left_ = left, top_ = top, width_ = width, height_ = height;
  }
  int Left() const override { return left_; }
  int Top() const override { return top_; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }

 private:
  bool visible_ = true;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

}  // namespace

std::unique_ptr<page_engine::WebBrowser> MakeWebBrowser1(HWND) { return std::make_unique<PendingBrowser>(); }

}  // namespace slideshow
