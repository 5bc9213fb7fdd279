#include "settings/win/settings_store.h"

#include "settings/settings_key.h"

namespace settings {

bool OpenSettingsKey(ui::Registry& registry) { return registry.OpenKey(SettingsKeyPath, true); }

int32_t ReadEffect() {
  ui::Registry registry;
  OpenSettingsKey(registry);  // a key that cannot be opened reads as holding no value
  return registry.TryReadInteger(kEffectValueName).value_or(kDefaultEffect);
}

}  // namespace settings
