#pragma once
// The browser control of the slideshow window, made as a child of that window.
#include <windows.h>

#include <memory>

#include "page_engine/web_browser.h"

namespace slideshow {

std::unique_ptr<page_engine::WebBrowser> MakeWebBrowser1(HWND parent);

}  // namespace slideshow
