#pragma once
// The two page texts the show hands to the browser: one line each, no line break anywhere.
#include <string>

namespace slideshow {

enum class SizeAttribute { Height, Width };

std::string SizeAttributeText(SizeAttribute attribute);

// The black page the show starts with.
std::string BuildBlankPage(const std::string& transitionMeta);

// A page showing the photograph at `photoPath` centred on black in a window of width x height.
std::string BuildSlidePage(const std::string& transitionMeta, int width, int height, const std::string& photoPath,
                           SizeAttribute attribute);

}  // namespace slideshow
