#pragma once
// The program keeps text as UTF-8; Windows takes and gives it as UTF-16 through its wide calls. Both
// directions are lossless whatever the system's code page ("language for non-Unicode programs").
#include <string>
#include <string_view>

namespace ui {

// Invalid UTF-8 becomes U+FFFD; nothing else changes.
std::wstring Utf16(std::string_view utf8);
// Unpaired surrogates become U+FFFD; nothing else changes.
std::string Utf8(std::wstring_view utf16);

}  // namespace ui
