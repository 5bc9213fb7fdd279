#pragma once
// The values of the About page (see resources/about.md). Text is 8-bit in the system code page.

namespace config {

inline constexpr char ProductTitle[] = "Quillmarsh - Duskmeadow";
inline constexpr char ProductVersion[] = "1.0.0";
inline constexpr char ProductRelease[] = "16 December 2026";
// The link text "Quillmarsh" lies over the photographer and author lines, so both stay shorter than
// it; the photographs' own authors are credited in the notice line (and by name in CREDITS.md).
inline constexpr char ProductPhotographer[] = "KDE, MATE";
inline constexpr char ProductAuthor[] = "Quillmarsh";
inline constexpr char ProductCopyright[] = "\xA9 2026 Quillmarsh, photos \xA9 their authors";  // the copyright sign in Windows-1252

}  // namespace config
