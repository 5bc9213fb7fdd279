/*
 * Builds JSON by joining strings, with no tree in between. Quote turns text into an ASCII string
 * literal, Object collects finished name and value pairs, and Array joins finished items. Nesting
 * works by passing the result of Json or Array to Add, which takes it unescaped and unchecked.
 */
#pragma once
// A very small JSON writer: objects and arrays built as text, strings escaped.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace probe {

// Text is UTF-8; a byte that starts no UTF-8 sequence is taken as the Latin-1 character of its value.
inline std::string Quote(const std::string& text) {
  std::string out = "\"";
  auto escape = [&out](unsigned value) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04x", value);
    out += escaped;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const auto ch = static_cast<unsigned char>(text[i]);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += static_cast<char>(ch);
      continue;
    }
    if (ch >= 0x20 && ch < 0x7F) {
      out += static_cast<char>(ch);
      continue;
    }
    // Bytes that cannot lead a sequence, such as 0x80 or 0xC0, get length 1 and are escaped by
    // value below.
    const size_t length = ch >= 0xF0 && ch <= 0xF4 ? 4 : ch >= 0xE0 && ch <= 0xEF ? 3 : ch >= 0xC2 && ch <= 0xDF ? 2 : 1;
    // Keeps the lead byte's payload bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
    unsigned value = length == 1 ? ch : ch & (0x7F >> length);
    bool valid = length > 1 && i + length <= text.size();
    for (size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      value = (value << 6) | (next & 0x3F);
    }
    // Only the lead byte is used up here; the bytes after it are examined afresh.
    if (!valid) {
      escape(ch);
      continue;
    }
    i += length - 1;
    if (value >= 0x10000) {
      // JSON escapes hold 16 bits, so larger values become a surrogate pair: 0x1F600 gives d83d
      // and de00.
      escape(0xD800 + ((value - 0x10000) >> 10));
      escape(0xDC00 + ((value - 0x10000) & 0x3FF));
    } else {
      escape(value);
    }
  }
  return out + "\"";
}

class Object {
 public:
  // Fields keep the order of the calls, and a repeated name is written twice.
  Object& Add(const std::string& name, const std::string& rawJson) {
    fields_.push_back(Quote(name) + ":" + rawJson);
    return *this;
  }
  Object& Text(const std::string& name, const std::string& value) { return Add(name, Quote(value)); }
  Object& Number(const std::string& name, int64_t value) { return Add(name, std::to_string(value)); }
  Object& Bool(const std::string& name, bool value) { return Add(name, value ? "true" : "false"); }
  std::string Json() const {
    std::string out = "{";
    for (size_t i = 0; i < fields_.size(); ++i) out += (i ? "," : "") + fields_[i];
    return out + "}";
  }

 private:
  std::vector<std::string> fields_;
};

inline std::string Array(const std::vector<std::string>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
  return out + "]";
}

}  // namespace probe
