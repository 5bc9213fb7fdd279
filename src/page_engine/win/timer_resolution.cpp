#include "page_engine/win/timer_resolution.h"

#include <windows.h>
#include <mmsystem.h>

#include "ui/system_library.h"

namespace page_engine {
namespace {

using TimePeriodProc = MMRESULT(WINAPI*)(UINT milliseconds);

constexpr UINT kResolutionMs = 1;

// Loaded on first use and kept for the process: every view's frame timer asks for the same period.
const ui::SystemLibrary& Winmm() {
  static const ui::SystemLibrary library(L"winmm.dll");
  return library;
}

}  // namespace

TimerResolution::TimerResolution() {
  auto begin = Winmm().Find<TimePeriodProc>("timeBeginPeriod");
  granted_ = begin && begin(kResolutionMs) == TIMERR_NOERROR;
}

TimerResolution::~TimerResolution() {
  if (!granted_) return;
  if (auto end = Winmm().Find<TimePeriodProc>("timeEndPeriod")) end(kResolutionMs);
}

}  // namespace page_engine
