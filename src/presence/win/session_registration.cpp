/*
 * Ties a window's session notifications to an object's lifetime, using functions looked up in
 * wtsapi32.dll at run time.
 */
#include "presence/win/session_registration.h"

namespace presence {
namespace {

using RegisterProc = BOOL(WINAPI*)(HWND window, DWORD flags);
constexpr DWORD kThisSession = 0;  // NOTIFY_FOR_THIS_SESSION

}  // namespace

SessionRegistration::SessionRegistration(HWND window) : window_(window), library_(L"wtsapi32.dll") {
  const auto registerFor = library_.Find<RegisterProc>("WTSRegisterSessionNotification");
  unregister_ = library_.Find<UnregisterProc>("WTSUnRegisterSessionNotification");
  // Registers only when the matching unregister function was found too, so the destructor can undo
  // it.
  registered_ = registerFor && unregister_ && registerFor(window_, kThisSession);
}

SessionRegistration::~SessionRegistration() {
  if (registered_) unregister_(window_);
}

}  // namespace presence
