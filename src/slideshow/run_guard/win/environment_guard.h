#pragma once
// The two browser settings that would spoil the show: the click the shell plays at every
// navigation, and the switch without which no page transition plays. Changed when the slideshow
// window is created, put back when the run ends. Neither key nor value is ever created, and a value
// of an unexpected registry type is left exactly as it is.

#include <optional>
#include <string>

#include "ui/registry.h"

namespace slideshow {

inline constexpr char kNavigationSoundKeyPath[] = "AppEvents\\Schemes\\Apps\\Explorer\\Navigating\\.current";
inline constexpr char kPageTransitionsKeyPath[] = "Software\\Microsoft\\Internet Explorer\\Main";
inline constexpr char kPageTransitionsValueName[] = "Page_Transitions";
// Appended to the sound file's path so that it names no file while the show runs.
inline constexpr char kSilencingMarker[] = "[deactivated]";

// True when "Page_Transitions" existed and was 0 when the run switched it on.
extern bool TransitionsWereOff;

// Appends the marker to the navigation sound's path (the key's default value, REG_SZ or REG_EXPAND_SZ).
void MuteNavigationSound();
// Cuts the path before the first marker, so markers left by earlier runs go too; the type stays.
void RestoreNavigationSound();
// Sets "Page_Transitions" to 1, noting in TransitionsWereOff whether it was 0.
void EnablePageTransitions();
// Sets "Page_Transitions" to 0.
void DisablePageTransitions();

// Read-only looks, for writing down what a run is about to change before it changes it.
// The navigation sound's path when the key's default value is a string (what Mute would mark).
std::optional<ui::RegistryString> ReadNavigationSound();
// The path as RestoreNavigationSound leaves it: cut before the first marker.
std::string WithoutSilencingMarker(std::string path);
// Whether "Page_Transitions" exists as a well-formed REG_DWORD holding 0.
bool PageTransitionsAreOff();

}  // namespace slideshow
