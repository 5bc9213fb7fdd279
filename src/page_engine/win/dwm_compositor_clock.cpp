#include "page_engine/win/dwm_compositor_clock.h"

namespace page_engine {

DwmCompositorClock::DwmCompositorClock()
    : dwmapi_(L"dwmapi.dll"),
      isCompositionEnabled_(dwmapi_.Find<IsCompositionEnabledProc>("DwmIsCompositionEnabled")),
      getCompositionTimingInfo_(dwmapi_.Find<GetCompositionTimingInfoProc>("DwmGetCompositionTimingInfo")) {
  LARGE_INTEGER frequency{};
  if (QueryPerformanceFrequency(&frequency)) ticksPerSecond_ = uint64_t(frequency.QuadPart);
}

std::optional<CompositorTiming> DwmCompositorClock::Timing() {
  if (!isCompositionEnabled_ || !getCompositionTimingInfo_) return std::nullopt;
  // Wine answers the timing call with a beat of its own making, but says that nothing composes.
  BOOL enabled = FALSE;
  if (FAILED(isCompositionEnabled_(&enabled)) || !enabled) return std::nullopt;
  DWM_TIMING_INFO info{};
  info.cbSize = sizeof info;
  // No window: the timing of the compositor as a whole, the one every window's pixels wait for.
  if (FAILED(getCompositionTimingInfo_(nullptr, &info))) return std::nullopt;
  return TimingFromCounts(info.qpcRefreshPeriod, info.qpcVBlank, info.rateRefresh.uiNumerator,
                          info.rateRefresh.uiDenominator, ticksPerSecond_);
}

}  // namespace page_engine
