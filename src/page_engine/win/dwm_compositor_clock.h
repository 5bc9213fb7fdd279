#pragma once
// The desktop compositor's timing as DWM gives it (DwmGetCompositionTimingInfo), read from dwmapi,
// which is loaded at run time from the system folder: a Windows without it (or a dwmapi lacking the
// call) simply has no compositor timing.
#include <windows.h>
#include <dwmapi.h>

#include <cstdint>
#include <optional>

#include "page_engine/playback/compositor_clock.h"
#include "ui/system_library.h"

namespace page_engine {

class DwmCompositorClock : public CompositorClock {
 public:
  DwmCompositorClock();

  // nullopt while composition is off (Windows 7 with its basic look, Wine) or the call fails.
  std::optional<CompositorTiming> Timing() override;

 private:
  using IsCompositionEnabledProc = HRESULT(WINAPI*)(BOOL* enabled);
  using GetCompositionTimingInfoProc = HRESULT(WINAPI*)(HWND window, DWM_TIMING_INFO* info);

  ui::SystemLibrary dwmapi_;
  IsCompositionEnabledProc isCompositionEnabled_;
  GetCompositionTimingInfoProc getCompositionTimingInfo_;
  uint64_t ticksPerSecond_ = 0;
};

}  // namespace page_engine
