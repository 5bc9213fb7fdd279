#pragma once
// The text of the About page: seven headings, each written with a blank between its letters,
// followed by its value line and an empty line; the last value ends the text.

#include <string>
#include <string_view>
#include <vector>

namespace config {

struct AboutValues {
  std::string name;
  std::string version;
  std::string release;
  std::string type;
  std::string photographer;
  std::string author;
  std::string copyright;
};

// This product's values.
const AboutValues& ProductAbout();

// "Type" -> "T y p e".
std::string SpacedHeading(std::string_view heading);

// The 20 lines, without line ends.
std::vector<std::string> AboutLines(const AboutValues& values);
// The lines joined with CR LF, as a multi-line edit control wants them.
std::string AboutText(const AboutValues& values);

// The lines that the link texts over the About text cover (lines 13 pixels high at the dialog font).
inline constexpr int kPhotographerLine = 13;
inline constexpr int kAuthorLine = 16;

}  // namespace config
