/*
 * Defines the shared run values with their defaults before parsing.
 */
#include "saver_host/run_values.h"

namespace saver_host {

TRunMode RunMode = rmNone;
int32_t HostWindow = 0;
ScreenPoint MouseOrigin{0, 0};
int32_t MouseThreshold = 5;

}  // namespace saver_host
