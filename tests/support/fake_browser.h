#pragma once
// A browser control that only records: every navigation, and (when asked) the bytes of the page
// file and of one photo file at the moment of each navigation, since the show rewrites both later.
#include <cstdint>
#include <string>
#include <vector>

#include "page_engine/web_browser.h"

namespace test_support {

class FakeBrowser : public page_engine::WebBrowser {
 public:
  struct Visit {
    std::string pagePath;
    std::vector<uint8_t> page;   // empty unless readsFiles
    std::vector<uint8_t> photo;  // empty unless readsFiles and photoPath is set
  };

  // A page announced ahead with PrepareNavigation.
  struct Announcement {
    std::string pageText;
    std::vector<uint8_t> photo;
  };

  void Navigate(const std::string& path) override;
  void PrepareNavigation(std::string pageText, std::vector<uint8_t> photo) override {
    announcements.push_back({std::move(pageText), std::move(photo)});
  }
  void SetPaused(bool value) override { paused = value; }
  void SetFrameCap(int value) override { frameCap = value; }
  void Refresh() override { ++refreshes; }
  bool Visible() const override { return visible; }
  void SetVisible(bool value) override { visible = value; }
  void SetBounds(int l, int t, int w, int h) override { left = l, top = t, width = w, height = h; }
  int Left() const override { return left; }
  int Top() const override { return top; }
  int Width() const override { return width; }
  int Height() const override { return height; }

  std::vector<std::string> navigations;
  std::vector<Visit> visits;
  std::vector<Announcement> announcements;
  bool readsFiles = false;
  std::string photoPath;
  bool visible = false;
  bool paused = false;
  int frameCap = 0;
  int refreshes = 0;
  int left = 0, top = 0, width = 0, height = 0;
};

}  // namespace test_support
