#include "slideshow/show/win/web_browser_factory.h"

#include "page_engine/win/page_view.h"
#include "slideshow/run_guard/win/temp_file_name.h"

namespace slideshow {
namespace {

// The control's size until the show places it over the whole window.
constexpr int kInitialWidth = 300;
constexpr int kInitialHeight = 150;

}  // namespace

std::unique_ptr<page_engine::WebBrowser> MakeWebBrowser1(HWND parent) {
  auto view = std::make_unique<page_engine::PageView>(parent, 0, 0, kInitialWidth, kInitialHeight);
  // The show's page names its photo in the temporary folder, in whatever form the platform gives it.
  view->SetOwnFilesFolder(TemporaryFolder());
  return view;
}

}  // namespace slideshow
