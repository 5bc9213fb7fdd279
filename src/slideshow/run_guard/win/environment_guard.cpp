#include "slideshow/run_guard/win/environment_guard.h"

#include <optional>
#include <string>

#include "ui/registry.h"
#include "ui/ui_error.h"

namespace slideshow {

bool TransitionsWereOff = false;

namespace {

constexpr char kDefaultValue[] = "";

// The sound path, when the default value exists as a string of either kind.
std::optional<ui::RegistryString> ReadSoundPath(const ui::Registry& registry) {
  try {
    return registry.TryReadStringValue(kDefaultValue);
  } catch (const ui::RegistryError&) {
    return std::nullopt;  // not a string: not ours to touch
  }
}

// "Page_Transitions" when it exists as a well-formed REG_DWORD.
std::optional<int32_t> ReadPageTransitions(const ui::Registry& registry) {
  try {
    return registry.TryReadInteger(kPageTransitionsValueName);
  } catch (const ui::RegistryError&) {
    return std::nullopt;  // another type, or a REG_DWORD of the wrong length: damaged, so not ours to touch
  }
}

}  // namespace

void MuteNavigationSound() {
  ui::Registry registry;
  if (!registry.OpenKey(kNavigationSoundKeyPath, false)) return;
  std::optional<ui::RegistryString> path = ReadSoundPath(registry);
  if (!path) return;
  // Written back with its own type: an expandable path (%SystemRoot%...) must stay expandable.
  registry.WriteStringValue(kDefaultValue, {path->text + kSilencingMarker, path->type});
}

void RestoreNavigationSound() {
  ui::Registry registry;
  if (!registry.OpenKey(kNavigationSoundKeyPath, false)) return;
  std::optional<ui::RegistryString> path = ReadSoundPath(registry);
  if (!path) return;
  path->text = WithoutSilencingMarker(std::move(path->text));
  registry.WriteStringValue(kDefaultValue, *path);
}

void EnablePageTransitions() {
  ui::Registry registry;
  if (!registry.OpenKey(kPageTransitionsKeyPath, false)) return;
  std::optional<int32_t> value = ReadPageTransitions(registry);
  if (!value) return;
  TransitionsWereOff = *value == 0;
  registry.WriteInteger(kPageTransitionsValueName, 1);
}

void DisablePageTransitions() {
  ui::Registry registry;
  if (!registry.OpenKey(kPageTransitionsKeyPath, false)) return;
  if (!ReadPageTransitions(registry)) return;
  registry.WriteInteger(kPageTransitionsValueName, 0);
}

std::optional<ui::RegistryString> ReadNavigationSound() {
  ui::Registry registry;
  if (!registry.OpenKey(kNavigationSoundKeyPath, false)) return std::nullopt;
  return ReadSoundPath(registry);
}

std::string WithoutSilencingMarker(std::string path) {
  if (auto marker = path.find(kSilencingMarker); marker != std::string::npos) path.resize(marker);
  return path;
}

bool PageTransitionsAreOff() {
  ui::Registry registry;
  if (!registry.OpenKey(kPageTransitionsKeyPath, false)) return false;
  return ReadPageTransitions(registry) == 0;
}

}  // namespace slideshow
