#pragma once
// The program's settings key, opened (and created when missing) with full access.
#include "ui/registry.h"

namespace settings {

// False when the key can be neither opened nor created.
bool OpenSettingsKey(ui::Registry& registry);

}  // namespace settings
