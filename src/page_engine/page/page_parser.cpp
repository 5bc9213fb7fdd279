/*
 * Collects a page's exit transition, background colour, table and cell sizes and one local image
 * from its HTML text. ParsePage drives an HtmlScanner, decodes the attributes it needs and gives
 * each to the parser for its kind of value. Those parsers keep no state and answer unusable text
 * with nullopt or a default ExitTransition, so a bad attribute does not stop the rest of the page
 * from being read. Numbers that are too large are clamped instead of refused.
 */
#include "page_engine/page/page_parser.h"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

#include "page_engine/page/page_characters.h"
#include "page_engine/page/page_html_scanner.h"
#include "page_engine/page/page_image_source.h"

namespace page_engine {
namespace {

// Peels one layer per round, so spaces and quotes may be nested: " \"'x'\" " gives x. A quote
// without its partner stays, and the size check keeps a single quote character from counting as
// its own pair.
std::string_view TrimSpacesAndQuotes(std::string_view s) {
  for (;;) {
    s = TrimHtmlSpaces(s);
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
      s = s.substr(1, s.size() - 2);
    } else {
      return s;
    }
  }
}

std::optional<double> ParseDecimal(std::string_view text) {
  // Digits with an optional sign and fraction; no exponents, no "inf" or "nan".
  size_t i = 0;
  bool negative = false;
  // The sign is taken off here because std::from_chars does not accept a leading '+'.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::string_view number = text.substr(i);
  bool sawDigit = false, sawPoint = false;
  for (char c : number) {
    if (IsAsciiDigit(c)) sawDigit = true;
    else if (c == '.' && !sawPoint) sawPoint = true;
    else return std::nullopt;
  }
  if (!sawDigit) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error == std::errc::result_out_of_range) value = HUGE_VAL;  // hundreds of digits: still a number
  else if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  // Callers get a finite number in every case, the largest double in place of infinity.
  if (!std::isfinite(value)) value = std::numeric_limits<double>::max();
  return negative ? -value : value;
}

std::optional<int> ParseInteger(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size()) return std::nullopt;
  long long value = 0;
  for (; i < text.size(); ++i) {
    if (!IsAsciiDigit(text[i])) return std::nullopt;
    // Stops adding digits once the value is past INT_MAX, which keeps it far inside long long,
    // while the loop still checks that the remaining characters are digits.
    if (value <= INT_MAX) value = value * 10 + (text[i] - '0');  // saturates below
  }
  // INT_MIN is widened before it is negated, as its positive counterpart does not fit an int.
  // Exactly -2147483648 takes the second branch and is still exact.
  if (negative) return value > -(long long)INT_MIN ? INT_MIN : int(-value);
  return value > INT_MAX ? INT_MAX : int(value);
}

}  // namespace

// "revealTrans(Duration=1.5,Transition=3)" gives kind Reveal, 1.5 seconds and pattern 3. Text
// behind the first ')' is ignored.
ExitTransition ParseExitTransition(std::string_view content) {
  content = TrimSpacesAndQuotes(content);
  const size_t open = content.find('(');
  if (open == std::string_view::npos) return {};
  const size_t close = content.find(')', open);
  if (close == std::string_view::npos) return {};
  const std::string_view filter = TrimSpacesAndQuotes(content.substr(0, open));
  ExitKind kind = ExitKind::None;
  if (EqualsIgnoreCase(filter, "revealTrans")) kind = ExitKind::Reveal;
  else if (EqualsIgnoreCase(filter, "blendTrans")) kind = ExitKind::Blend;
  else return {};

  // Optional, so that a parameter that was not given differs from one given as 0. When a name is
  // repeated, the last value counts.
  std::optional<double> duration;
  std::optional<int> transition;
  std::string_view parameters = content.substr(open + 1, close - open - 1);
  while (!parameters.empty()) {
    const size_t comma = parameters.find(',');
    const std::string_view parameter = parameters.substr(0, comma);
    parameters = comma == std::string_view::npos ? std::string_view{} : parameters.substr(comma + 1);
    if (TrimHtmlSpaces(parameter).empty()) continue;
    const size_t equals = parameter.find('=');
    if (equals == std::string_view::npos) continue;  // not a parameter: ignored like any unknown one
    const std::string_view name = TrimSpacesAndQuotes(parameter.substr(0, equals));
    const std::string_view value = TrimSpacesAndQuotes(parameter.substr(equals + 1));
    if (EqualsIgnoreCase(name, "Duration")) {
      duration = ParseDecimal(value);
      // An unreadable value discards the whole transition, even if the same parameter is given
      // correctly elsewhere.
      if (!duration) return {};
    } else if (EqualsIgnoreCase(name, "Transition") && kind == ExitKind::Reveal) {
      transition = ParseInteger(value);
      if (!transition) return {};
    }
  }
  // A reveal needs both parameters, a blend only its duration; a Transition given to a blend is
  // skipped above without being parsed.
  if (!duration || (kind == ExitKind::Reveal && !transition)) return {};
  ExitTransition exit;
  exit.kind = kind;
  exit.durationSeconds = *duration;
  exit.pattern = kind == ExitKind::Reveal ? *transition : 0;
  return exit;
}

// The result is 0xRRGGBB. Accepted are the sixteen names in any case, six hex digits with or
// without '#', and three digits only with it.
std::optional<uint32_t> ParseHtmlColour(std::string_view value) {
  value = TrimHtmlSpaces(value);
  struct Named {
    std::string_view name;
    uint32_t colour;
  };
  static constexpr std::array<Named, 16> kNames = {{
      {"black", 0x000000},
      {"silver", 0xC0C0C0},
      {"gray", 0x808080},
      {"white", 0xFFFFFF},
      {"maroon", 0x800000},
      {"red", 0xFF0000},
      {"purple", 0x800080},
      {"fuchsia", 0xFF00FF},
      {"green", 0x008000},
      {"lime", 0x00FF00},
      {"olive", 0x808000},
      {"yellow", 0xFFFF00},
      {"navy", 0x000080},
      {"blue", 0x0000FF},
      {"teal", 0x008080},
      {"aqua", 0x00FFFF},
  }};
  for (const Named& named : kNames) {
    if (EqualsIgnoreCase(value, named.name)) return named.colour;
  }
  const bool hash = !value.empty() && value.front() == '#';
  const std::string_view digits = hash ? value.substr(1) : value;
  if (digits.size() != 6 && !(hash && digits.size() == 3)) return std::nullopt;
  uint32_t colour = 0;
  for (char c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return std::nullopt;
    // A short digit stands for itself doubled, which is times 17, and fills a whole byte: "#F80"
    // goes through 0xFF and 0xFF88 to 0xFF8800.
    colour = colour * (digits.size() == 3 ? 256 : 16) + uint32_t(digit * (digits.size() == 3 ? 17 : 1));
  }
  return colour;
}

// Reads the leading digits and ignores what follows the number, so "640px" is 640. A sign or any
// other first character gives nullopt.
std::optional<int> ParsePixelLength(std::string_view value) {
  value = TrimHtmlSpaces(value);
  size_t i = 0;
  long long number = 0;
  while (i < value.size() && IsAsciiDigit(value[i])) {
    if (number <= kMaxPageLength) number = number * 10 + (value[i] - '0');
    ++i;
  }
  // Zero counts as not given, so LayOutPage falls back to the table's size or the viewport.
  if (i == 0 || number == 0) return std::nullopt;
  // "50.5" and "50%": the fraction is dropped; a percentage is no pixel length.
  size_t j = i;
  if (j < value.size() && value[j] == '.') {
    ++j;
    while (j < value.size() && IsAsciiDigit(value[j])) ++j;
  }
  if (j < value.size() && value[j] == '%') return std::nullopt;
  return number > kMaxPageLength ? kMaxPageLength : int(number);
}

ParsedPage ParsePage(std::string_view html, std::string_view ownFilesFolder) {
  ParsedPage page;
  // The first element of each kind decides, even when its attributes turn out unusable; later ones
  // are passed over.
  bool sawExit = false, sawBody = false, sawTable = false, sawCell = false, sawImage = false;
  HtmlScanner scanner(html);
  HtmlStartTag tag;
  // Reads whichever tag the scanner filled last. It returns a string of its own because decoding
  // builds new text, and nullopt tells a missing attribute from an empty one.
  auto attribute = [&tag](std::string_view name) -> std::optional<std::string> {
    const HtmlAttribute* found = tag.Find(name);
    if (!found) return std::nullopt;
    return DecodeCharacterReferences(found->value);
  };
  auto isFull = [&](std::string_view name) {
    const auto value = attribute(name);
    return value && TrimHtmlSpaces(*value) == "100%";
  };
  auto length = [&](std::string_view name) -> std::optional<int> {
    const auto value = attribute(name);
    return value ? ParsePixelLength(*value) : std::nullopt;
  };

  while (scanner.Next(tag)) {
    if (EqualsIgnoreCase(tag.name, "meta") && !sawExit) {
      const auto equiv = attribute("http-equiv");
      // Other meta elements leave sawExit unset, so the search for the Page-Exit one goes on.
      if (!equiv || !EqualsIgnoreCase(TrimHtmlSpaces(*equiv), "Page-Exit")) continue;
      sawExit = true;
      if (const auto content = attribute("content")) page.exit = ParseExitTransition(*content);
    } else if (EqualsIgnoreCase(tag.name, "body") && !sawBody) {
      sawBody = true;
      if (const auto colour = attribute("bgcolor"))
        page.backgroundColour = ParseHtmlColour(*colour).value_or(kDefaultPageColour);
    } else if (EqualsIgnoreCase(tag.name, "table") && !sawTable) {
      sawTable = true;
      page.tableWidth = length("width");
      page.tableHeight = length("height");
    } else if (EqualsIgnoreCase(tag.name, "td") && !sawCell) {
      sawCell = true;
      page.cellWidth = length("width");
      page.cellHeight = length("height");
    } else if (EqualsIgnoreCase(tag.name, "img") && !sawImage) {
      sawImage = true;
      const auto src = attribute("src");
      if (!src) continue;
      // The path is checked after decoding, so a character written as a reference is judged as the
      // character it stands for. A refused path leaves page.image empty, and LayOutPage then
      // returns only the fill colour.
      auto path = LocalImagePath(*src, ownFilesFolder);
      if (!path) continue;
      PageImage image;
      image.path = std::move(*path);
      image.fillHeight = isFull("height");
      image.fillWidth = isFull("width");
      page.image = std::move(image);
    }
  }
  return page;
}

}  // namespace page_engine
