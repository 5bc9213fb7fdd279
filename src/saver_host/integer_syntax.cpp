#include "saver_host/integer_syntax.h"

namespace saver_host {

namespace {

std::optional<uint32_t> HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<uint32_t>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<uint32_t>(c - 'a' + 10);
  return std::nullopt;
}

// One or more hexadecimal digits, at most eight of them after the leading zeros.
std::optional<uint32_t> ParseHexPattern(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  uint32_t pattern = 0;
  int significant = 0;
  for (char c : digits) {
    const std::optional<uint32_t> digit = HexDigitValue(c);
    if (!digit) return std::nullopt;
    if (significant > 0 || *digit != 0) ++significant;
    if (significant > 8) return std::nullopt;
    pattern = (pattern << 4) | *digit;
  }
  return pattern;
}

// One or more decimal digits whose value does not exceed the limit.
std::optional<uint32_t> ParseDecimalMagnitude(std::string_view digits, uint32_t limit) {
  if (digits.empty()) return std::nullopt;
  uint64_t magnitude = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + static_cast<uint64_t>(c - '0');
    if (magnitude > limit) return std::nullopt;  // also keeps long digit runs from overflowing
  }
  return static_cast<uint32_t>(magnitude);
}

bool StartsWithHexPrefix(std::string_view text, std::size_t& prefixLength) {
  if (!text.empty() && (text[0] == '$' || text[0] == 'X' || text[0] == 'x')) {
    prefixLength = 1;
    return true;
  }
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'X' || text[1] == 'x')) {
    prefixLength = 2;
    return true;
  }
  return false;
}

}  // namespace

std::optional<int32_t> ParseInteger(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  const std::string_view rest = text.substr(pos);

  std::optional<uint32_t> pattern;
  std::size_t prefixLength = 0;
  if (StartsWithHexPrefix(rest, prefixLength)) {
    pattern = ParseHexPattern(rest.substr(prefixLength));
  } else {
    pattern = ParseDecimalMagnitude(rest, negative ? 2147483648u : 2147483647u);
  }
  if (!pattern) return std::nullopt;
  // Unsigned negation wraps, which is what a 32-bit pattern means; the conversion is modular in C++20.
  return static_cast<int32_t>(negative ? 0u - *pattern : *pattern);
}

}  // namespace saver_host
