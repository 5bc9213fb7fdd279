/*
 * Turns the product's fixed values into the About page's text: headings and values become separate
 * lines, which are then joined into one string.
 */
#include "config/about_text.h"

#include "config/product_about.h"
#include "product.h"

namespace config {

const AboutValues& ProductAbout() {
  // Filled by position, so the order must match the fields of AboutValues. Built on the first
  // call; the reference stays valid afterwards.
  static const AboutValues values{
      product::kTitle,      product::kVersion, kProductRelease,   "Freeware",
      kProductPhotographer, product::kMaker,   kProductCopyright,
  };
  return values;
}

std::string SpacedHeading(std::string_view heading) {
  std::string spaced;
  for (char letter : heading) {
    // A blank in the heading is spaced too, so "Coding, Design" gets three blanks between its
    // words.
    if (!spaced.empty()) spaced += ' ';
    spaced += letter;
  }
  return spaced;
}

std::vector<std::string> AboutLines(const AboutValues& values) {
  const std::pair<const char*, const std::string*> entries[] = {
      {"Name", &values.name},           {"Version", &values.version},    {"Release", &values.release},
      {"Type", &values.type},           {"Fotos", &values.photographer}, {"Coding, Design", &values.author},
      {"Copyright", &values.copyright},
  };
  std::vector<std::string> lines;
  for (const auto& [heading, value] : entries) {
    if (heading != entries[0].first) lines.emplace_back();  // an empty line between two entries
    lines.push_back(SpacedHeading(heading));
    lines.push_back(*value);
  }
  return lines;
}

std::string AboutText(const AboutValues& values) {
  const std::vector<std::string> lines = AboutLines(values);
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  return text;
}

}  // namespace config
