/*
 * Walks HTML text with one position, pos_, which Next and its helpers share and only move forward,
 * and turns character references into UTF-8. Next finds a '<', picks a helper by what follows it,
 * and returns true once ReadStartTag has filled a tag. The helpers expect pos_ to be past the
 * opening characters already; one that finds no end for its construct returns false, and the scan
 * is over. Attribute values are handed out undecoded, so a caller passes them to
 * DecodeCharacterReferences itself.
 */
#include "page_engine/page/page_html_scanner.h"

#include <array>
#include <cstdint>
#include <optional>

#include "page_engine/page/page_characters.h"

namespace page_engine {
namespace {

// Elements whose content the browser reads as text up to their end tag.
constexpr std::array<std::string_view, 9> kRawTextElements = {"script", "style",   "textarea", "title",   "xmp",
                                                              "iframe", "noembed", "noframes", "noscript"};

}  // namespace

// The pointer leads into `attributes`, so it is good only until the next call of HtmlScanner::Next
// refills the tag.
const HtmlAttribute* HtmlStartTag::Find(std::string_view attributeName) const {
  for (const HtmlAttribute& attribute : attributes) {
    if (EqualsIgnoreCase(attribute.name, attributeName)) return &attribute;
  }
  return nullptr;
}

bool HtmlScanner::Next(HtmlStartTag& tag) {
  while (pos_ < html_.size()) {
    const size_t open = html_.find('<', pos_);
    // A '<' as the very last character can open nothing, and stopping here keeps the read of
    // html_[open + 1] in range.
    if (open == std::string_view::npos || open + 1 >= html_.size()) break;
    const char c = html_[open + 1];
    if (html_.compare(open, 4, "<!--") == 0) {
      pos_ = open + 4;
      if (!SkipComment()) break;
    } else if (c == '!' || c == '?') {
      pos_ = open + 2;
      if (!SkipBogusComment()) break;
    } else if (c == '/') {
      pos_ = open + 2;
      if (!SkipEndTag()) break;
    } else if (IsAsciiLetter(c)) {
      pos_ = open + 1;
      if (!ReadStartTag(tag)) break;
      if (EqualsIgnoreCase(tag.name, "plaintext")) {
        pos_ = html_.size();  // everything after it is text
      } else {
        for (std::string_view raw : kRawTextElements) {
          if (EqualsIgnoreCase(tag.name, raw)) {
            // The result is not needed: without an end tag pos_ is at the end of the text, so this
            // tag is still reported and the following call returns false.
            SkipRawText(raw);
            break;
          }
        }
      }
      return true;
    } else {
      pos_ = open + 1;  // a lone '<' is text
    }
  }
  // A helper that failed leaves pos_ inside the unfinished construct; moving it to the end makes
  // every later call return false too.
  pos_ = html_.size();
  return false;
}

bool HtmlScanner::SkipComment() {
  // "<!-->" and "<!--->" are complete (empty) comments for a browser.
  if (html_.compare(pos_, 1, ">") == 0) return ++pos_, true;
  if (html_.compare(pos_, 2, "->") == 0) return pos_ += 2, true;
  // The search starts right after "<!--", so "<!---->" ends at once as an empty comment.
  const size_t end = html_.find("-->", pos_);
  if (end == std::string_view::npos) return false;
  pos_ = end + 3;
  return true;
}

bool HtmlScanner::SkipBogusComment() {
  const size_t end = html_.find('>', pos_);
  if (end == std::string_view::npos) return false;
  pos_ = end + 1;
  return true;
}

bool HtmlScanner::SkipEndTag() { return SkipBogusComment(); }

// Works on a local position and moves pos_ only when the closing '>' is found. On false `tag` may
// be partly filled, and Next does not report it.
bool HtmlScanner::ReadStartTag(HtmlStartTag& tag) {
  const size_t size = html_.size();
  size_t p = pos_;
  const size_t nameStart = p;
  while (p < size && !IsHtmlSpace(html_[p]) && html_[p] != '/' && html_[p] != '>') ++p;
  tag.name = html_.substr(nameStart, p - nameStart);
  tag.attributes.clear();

  for (;;) {
    while (p < size && (IsHtmlSpace(html_[p]) || html_[p] == '/')) ++p;
    if (p >= size) return false;
    if (html_[p] == '>') {
      pos_ = p + 1;
      return true;
    }
    // Attribute name; a leading '=' belongs to it, as in the browser's tokeniser.
    const size_t attributeStart = p++;
    while (p < size && !IsHtmlSpace(html_[p]) && html_[p] != '/' && html_[p] != '>' && html_[p] != '=') ++p;
    HtmlAttribute attribute{html_.substr(attributeStart, p - attributeStart), {}};
    // Looks ahead for '=' with a second position. In "nowrap width=5" there is none after
    // "nowrap", so p stays at the end of that name, its value stays empty, and "width" is read as
    // the next attribute.
    size_t q = p;
    while (q < size && IsHtmlSpace(html_[q])) ++q;
    if (q < size && html_[q] == '=') {
      ++q;
      while (q < size && IsHtmlSpace(html_[q])) ++q;
      if (q >= size) return false;
      if (html_[q] == '"' || html_[q] == '\'') {
        const size_t close = html_.find(html_[q], q + 1);
        if (close == std::string_view::npos) return false;
        attribute.value = html_.substr(q + 1, close - q - 1);
        p = close + 1;
      } else {
        // An unquoted value ends at a space or '>' but not at '/', so src=/tmp/x.jpg keeps its
        // whole path.
        const size_t valueStart = q;
        while (q < size && !IsHtmlSpace(html_[q]) && html_[q] != '>') ++q;
        attribute.value = html_.substr(valueStart, q - valueStart);
        p = q;
      }
    }
    tag.attributes.push_back(attribute);
  }
}

// Stops in front of the matching "</", not behind it, so that Next handles the end tag like any
// other. The character after the name must end it: "</scripts>" does not close a script.
bool HtmlScanner::SkipRawText(std::string_view elementName) {
  size_t p = pos_;
  for (;;) {
    const size_t close = html_.find("</", p);
    if (close == std::string_view::npos) {
      pos_ = html_.size();
      return false;
    }
    const size_t after = close + 2 + elementName.size();
    if (after <= html_.size() && EqualsIgnoreCase(html_.substr(close + 2, elementName.size()), elementName) &&
        (after == html_.size() || IsHtmlSpace(html_[after]) || html_[after] == '/' || html_[after] == '>')) {
      pos_ = close;
      return true;
    }
    p = close + 2;
  }
}

namespace {

// Expects a code point that ReferenceAt has checked. U+5199 takes the three-byte branch: 0xE0 | 5,
// 0x80 | 0x06 and 0x80 | 0x19 give E5 86 99.
void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out.push_back(char(c));
  } else if (c < 0x800) {
    out.push_back(char(0xC0 | (c >> 6)));
    out.push_back(char(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(char(0xE0 | (c >> 12)));
    out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(char(0x80 | (c & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (c >> 18)));
    out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(char(0x80 | (c & 0x3F)));
  }
}

struct Reference {
  uint32_t character = 0;
  size_t length = 0;  // from the '&' to the ';', both included
};

// The reference that starts at `at` (whose first character is '&'), or nothing.
std::optional<Reference> ReferenceAt(std::string_view at) {
  // References are short: look for their ';' nearby only, so a run of '&' stays linear.
  const size_t semicolonOffset = at.substr(1, 10).find(';');
  if (semicolonOffset == std::string_view::npos) return std::nullopt;
  const std::string_view body = at.substr(1, semicolonOffset);
  // The offset counts from behind the '&', so two more cover the '&' and the ';': for "&#20889;"
  // it is 6 and the length 8. The zero character is a placeholder; only the length is used below.
  const Reference named{0, semicolonOffset + 2};
  if (body == "amp") return Reference{'&', named.length};
  if (body == "lt") return Reference{'<', named.length};
  if (body == "gt") return Reference{'>', named.length};
  if (body == "quot") return Reference{'"', named.length};
  if (body == "apos") return Reference{'\'', named.length};
  if (body.size() < 2 || body[0] != '#') return std::nullopt;
  const bool hex = body[1] == 'x' || body[1] == 'X';
  const std::string_view digits = body.substr(hex ? 2 : 1);
  if (digits.empty()) return std::nullopt;
  uint32_t value = 0;
  for (char d : digits) {
    const int digit = hex ? HexDigitValue(d) : IsAsciiDigit(d) ? d - '0' : -1;
    // Checking the value before it is multiplied keeps it within 32 bits: at most 0x10FFFF * 16 +
    // 15 is ever stored.
    if (digit < 0 || value > 0x10FFFF) return std::nullopt;
    value = value * (hex ? 16 : 10) + uint32_t(digit);
  }
  // No NUL, no half of a surrogate pair, nothing beyond Unicode: such a reference stays as written.
  if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  return Reference{value, named.length};
}

}  // namespace

// PageFileBytes asks this to decide which '&' to escape. Sharing ReferenceAt with the decoder
// keeps the two in agreement about what a reference is.
bool StartsCharacterReference(std::string_view at) {
  return !at.empty() && at[0] == '&' && ReferenceAt(at).has_value();
}

// Decodes in one pass and never looks at its own output again, so "&amp;lt;" becomes "&lt;" and
// not "<". A decoded character is never longer than its reference, so the reserved size is enough.
std::string DecodeCharacterReferences(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  size_t i = 0;
  while (i < raw.size()) {
    std::optional<Reference> reference;
    if (raw[i] == '&') reference = ReferenceAt(raw.substr(i));
    if (!reference) {
      out.push_back(raw[i++]);
      continue;
    }
    AppendUtf8(out, reference->character);
    i += reference->length;
  }
  return out;
}

}  // namespace page_engine
