/*
 * Reads the effect index, checking existence first so that only an absent value yields the default
 * and a failed read still throws.
 */
#include "slideshow/win/slideshow_settings.h"

#include "settings/settings_key.h"
#include "settings/win/settings_store.h"

namespace slideshow {

void LoadEffectSetting(int32_t& effect) {
  ui::Registry registry;
  settings::OpenSettingsKey(registry);
  if (registry.ValueExists(settings::EffectValueName)) {
    effect = registry.ReadInteger(settings::EffectValueName);
  } else {
    effect = settings::DefaultEffect;
  }
}

}  // namespace slideshow
