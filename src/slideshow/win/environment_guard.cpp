/*
 * Changes two user settings in the registry for the run, the navigation sound and the page
 * transitions, and puts them back. The sound carries its own undo information, a marker appended
 * to the stored path, while the transitions' former state is kept in TransitionsWereOff. A key
 * that does not open, or a value that is missing or of another type, is left alone.
 */
#include "slideshow/win/environment_guard.h"

#include <optional>
#include <string>

#include "ui/registry.h"
#include "ui/ui_error.h"

namespace slideshow {

bool TransitionsWereOff = false;

namespace {

constexpr char kDefaultValue[] = "";

// A missing value has no type and compares unequal to both, so it counts as not a string.
bool IsStringType(std::optional<DWORD> type) { return type == DWORD(REG_SZ) || type == DWORD(REG_EXPAND_SZ); }

// The sound path, when the default value exists as a string of either kind.
std::optional<ui::RegistryString> ReadSoundPath(const ui::Registry& registry) {
  if (!IsStringType(registry.ValueType(kDefaultValue))) return std::nullopt;
  return registry.ReadStringValue(kDefaultValue);
}

// "Page_Transitions" when it exists as a well-formed REG_DWORD.
std::optional<int32_t> ReadPageTransitions(const ui::Registry& registry) {
  if (registry.ValueType(PageTransitionsValueName) != DWORD(REG_DWORD)) return std::nullopt;
  try {
    return registry.ReadInteger(PageTransitionsValueName);
  } catch (const ui::RegistryError&) {
    return std::nullopt;  // a REG_DWORD of the wrong length: damaged, so not ours to touch
  }
}

}  // namespace

void MuteNavigationSound() {
  ui::Registry registry;
  if (!registry.OpenKey(NavigationSoundKeyPath, false)) return;
  std::optional<ui::RegistryString> path = ReadSoundPath(registry);
  if (!path) return;
  // Written back with its own type: an expandable path (%SystemRoot%...) must stay expandable.
  registry.WriteStringValue(kDefaultValue, {path->text + SilencingMarker, path->type});
}

void RestoreNavigationSound() {
  ui::Registry registry;
  if (!registry.OpenKey(NavigationSoundKeyPath, false)) return;
  std::optional<ui::RegistryString> path = ReadSoundPath(registry);
  if (!path) return;
  // A path without the marker comes back unchanged, so restoring an unmuted sound rewrites the
  // same text.
  path->text = WithoutSilencingMarker(std::move(path->text));
  registry.WriteStringValue(kDefaultValue, *path);
}

void EnablePageTransitions() {
  ui::Registry registry;
  if (!registry.OpenKey(PageTransitionsKeyPath, false)) return;
  std::optional<int32_t> value = ReadPageTransitions(registry);
  if (!value) return;
  // Taken before the 1 is written; a second call would read that 1 and clear the flag.
  TransitionsWereOff = *value == 0;
  registry.WriteInteger(PageTransitionsValueName, 1);
}

// Writes 0 without consulting TransitionsWereOff, so that decision rests with the caller.
void DisablePageTransitions() {
  ui::Registry registry;
  if (!registry.OpenKey(PageTransitionsKeyPath, false)) return;
  if (!ReadPageTransitions(registry)) return;
  registry.WriteInteger(PageTransitionsValueName, 0);
}

std::optional<ui::RegistryString> ReadNavigationSound() {
  ui::Registry registry;
  if (!registry.OpenKey(NavigationSoundKeyPath, false)) return std::nullopt;
  return ReadSoundPath(registry);
}

std::string WithoutSilencingMarker(std::string path) {
  // Cuts at the first marker, so a path muted twice is restored in one pass.
  if (auto marker = path.find(SilencingMarker); marker != std::string::npos) path.resize(marker);
  return path;
}

bool PageTransitionsAreOff() {
  ui::Registry registry;
  if (!registry.OpenKey(PageTransitionsKeyPath, false)) return false;
  // An empty optional is unequal to 0, so a missing or damaged value reports false.
  return ReadPageTransitions(registry) == 0;
}

}  // namespace slideshow
