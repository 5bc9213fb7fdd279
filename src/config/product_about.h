#pragma once
// The values of the About page (see resources/about.md). Text is 8-bit in the system code page.

namespace config {

inline constexpr char ProductTitle[] = "Quillmarsh - Duskmeadow";
inline constexpr char ProductVersion[] = "1.0.0";
inline constexpr char ProductRelease[] = "16 December 2026";
inline constexpr char ProductPhotographer[] = "KDE and MATE artists";
inline constexpr char ProductAuthor[] = "Quillmarsh Developers";
inline constexpr char ProductCopyright[] = "\xA9 2026 Quillmarsh Developers";  // the copyright sign in Windows-1252

}  // namespace config
