#include "saver_host/win/process_priority.h"

#include <windows.h>

namespace saver_host {

void RaiseToNormalPriority() {
  const DWORD current = GetPriorityClass(GetCurrentProcess());
  if (current != IDLE_PRIORITY_CLASS && current != BELOW_NORMAL_PRIORITY_CLASS) return;
  // A refusal leaves the show slower, not wrong: nothing to report.
  SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
}

}  // namespace saver_host
