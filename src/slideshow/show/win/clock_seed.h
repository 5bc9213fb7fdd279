#pragma once

namespace slideshow {

// Makes Randomize seed from the high-resolution counter (the tick count where there is none).
void UsePlatformClockSeed();

}  // namespace slideshow
