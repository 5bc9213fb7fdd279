#include "saver_host/command_line_split.h"

namespace saver_host {

namespace {

// Characters 1 to 32 separate words; everything above (including bytes from 128 on) is part of one.
bool IsSeparator(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code >= 1 && code <= 32;
}

class WordReader {
 public:
  explicit WordReader(std::string_view text) : text_(text.substr(0, text.find('\0'))) {}

  // The next word, or an empty text when none is left.
  std::string Next() {
    SkipToWordStart();
    std::string word;
    while (pos_ < text_.size() && !IsSeparator(text_[pos_])) {
      if (text_[pos_] == '"') {
        ++pos_;
        while (pos_ < text_.size() && text_[pos_] != '"') word += text_[pos_++];
        if (pos_ < text_.size()) ++pos_;  // the closing quote; an unclosed stretch runs to the end
      } else {
        word += text_[pos_++];
      }
    }
    return word;
  }

 private:
  // Skips separators and any number of quote pairs in front of a word.
  void SkipToWordStart() {
    for (;;) {
      while (pos_ < text_.size() && IsSeparator(text_[pos_])) ++pos_;
      if (pos_ + 1 < text_.size() && text_[pos_] == '"' && text_[pos_ + 1] == '"') {
        pos_ += 2;
      } else {
        return;
      }
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
  std::vector<std::string> words;
  WordReader reader(commandLine);
  for (std::string word = reader.Next(); !word.empty(); word = reader.Next()) words.push_back(std::move(word));
  return words;
}

}  // namespace saver_host
