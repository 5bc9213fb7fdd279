#pragma once
// A very small JSON writer: objects and arrays built as text, strings escaped.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace probe {

inline std::string Quote(const std::string& text) {
  std::string out = "\"";
  for (unsigned char ch : text) {
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += static_cast<char>(ch);
    } else if (ch < 0x20 || ch >= 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", ch);
      out += escaped;
    } else {
      out += static_cast<char>(ch);
    }
  }
  return out + "\"";
}

class Object {
 public:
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
