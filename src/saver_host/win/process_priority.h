#pragma once
// Windows may start a screen saver at idle priority; every normal thread of the system (its idle-time
// maintenance among them) then takes the processor from the show.

namespace saver_host {

// Raises the process's priority class to normal when it is below normal; a higher class stays.
void RaiseToNormalPriority();

}  // namespace saver_host
