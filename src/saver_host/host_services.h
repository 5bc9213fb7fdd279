#pragma once
// Services of the screen-saver host that the system's screen-saver conventions ask for.

namespace saver_host {

// The system's screen-saver password change dialog, owned by HostWindow; returns when it closes.
void ChangeSaverPassword();

}  // namespace saver_host
