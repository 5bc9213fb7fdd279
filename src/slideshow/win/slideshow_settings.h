#pragma once
#include <cstdint>

namespace slideshow {

// The slideshow's reading of the "Effect" setting: the stored value, or the fade when there is none
// (also when the key can be neither opened nor created). A value of the wrong type raises
// ui::RegistryError and leaves `effect` as it was.
void LoadEffectSetting(int32_t& effect);

}  // namespace slideshow
