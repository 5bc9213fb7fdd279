#pragma once
// The values of the About page (from resources/about.md).

namespace config {

inline constexpr char ProductTitle[] = "Quillmarsh - Duskmeadow";
inline constexpr char ProductVersion[] = "1.0";
inline constexpr char ProductRelease[] = "PLACEHOLDER";
inline constexpr char ProductPhotographer[] = "Quillmarsh";
inline constexpr char ProductAuthor[] = "Quillmarsh";
inline constexpr char ProductCopyright[] = "PLACEHOLDER";

}  // namespace config
