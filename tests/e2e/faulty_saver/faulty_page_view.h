#pragma once
// The program's own page view with a fault added on purpose, chosen by the environment variable
// DUSK_FAULT: "<where>-<what>".
//   where: "tick"     in the slide tick that shows the first photograph (its navigation);
//          "handler"  in a message handler, just after that navigation (a posted message);
//          "thread"   in a thread of the process, started by that navigation;
//   what:  "crash"    an access violation;
//          "terminate" std::terminate;
//          "throw"    a C++ exception. In a tick or a handler the window's procedure catches it and
//                     reports it, as it catches any; in the thread it escapes every handler.
// Without DUSK_FAULT (or with one it does not know) nothing fails.
#include <windows.h>

#include <memory>

#include "page_engine/web_browser.h"

namespace faulty {

std::unique_ptr<page_engine::WebBrowser> MakeFaultyPageView(HWND parent);

}  // namespace faulty
