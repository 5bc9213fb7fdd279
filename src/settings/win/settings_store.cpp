#include "settings/win/settings_store.h"

#include "settings/settings_key.h"

namespace settings {

bool OpenSettingsKey(ui::Registry& registry) { return registry.OpenKey(SettingsKeyPath, true); }

}  // namespace settings
