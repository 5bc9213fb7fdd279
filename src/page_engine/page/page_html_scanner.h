#pragma once
// A forgiving, single-pass scanner over HTML text that yields the start tags with their
// attributes. It follows the browser's tokenising rules closely enough for the pages the show
// writes and never looks back: every byte is visited a bounded number of times, so hostile
// input costs linear time. Comments and the content of raw-text elements (script, style,
// textarea, title ...) are skipped; a tag cut off by the end of the text is dropped.
#include <string>
#include <string_view>
#include <vector>

namespace page_engine {

struct HtmlAttribute {
  std::string_view name;   // as written; compare with EqualsIgnoreCase
  std::string_view value;  // raw: quotes removed, character references not yet decoded
};

struct HtmlStartTag {
  std::string_view name;
  std::vector<HtmlAttribute> attributes;  // in source order, duplicates kept

  // The first attribute of that name (as a browser keeps it), or nullptr.
  const HtmlAttribute* Find(std::string_view attributeName) const;
};

class HtmlScanner {
 public:
  explicit HtmlScanner(std::string_view html) : html_(html) {}

  // Fills `tag` with the next start tag; false once the text is exhausted.
  // The views in `tag` point into the scanned text.
  bool Next(HtmlStartTag& tag);

 private:
  bool SkipComment();
  bool SkipBogusComment();
  bool SkipEndTag();
  bool ReadStartTag(HtmlStartTag& tag);
  bool SkipRawText(std::string_view elementName);

  std::string_view html_;
  size_t pos_ = 0;
};

// Decodes the character references a browser would in an attribute value of UTF-8 page text: the
// named ones amp, lt, gt, quot, apos and numeric ones of any Unicode character but NUL (written
// as UTF-8). Anything else stays as written.
std::string DecodeCharacterReferences(std::string_view raw);

// Whether `at` begins with a reference DecodeCharacterReferences decodes.
bool StartsCharacterReference(std::string_view at);

}  // namespace page_engine
