#pragma once
// The program's settings key, opened (and created when missing) with full access, and its readers.
#include <cstdint>

#include "ui/registry.h"

namespace settings {

// False when the key can be neither opened nor created.
bool OpenSettingsKey(ui::Registry& registry);

// The "Effect" setting of the slideshow and the dialog: the stored value unchanged, or the fade when
// there is none (also when the key can be neither opened nor created). A value of the wrong type
// raises ui::RegistryError.
int32_t ReadEffect();

}  // namespace settings
