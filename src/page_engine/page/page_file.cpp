#include "page_engine/page/page_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#ifdef _WIN32
#include <windows.h>
#endif

#include "page_engine/page/page_html_scanner.h"

namespace page_engine {
namespace {

// A UTF-8 path as the file system takes it: wide on Windows, the bytes themselves elsewhere.
std::filesystem::path FilePath(const std::string& path) {
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

// The length of the UTF-8 sequence starting with `lead`; 1 for a byte that starts none.
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

#ifdef _WIN32
std::wstring Wide(std::string_view text, UINT codePage) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring wide(size_t(length), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), wide.data(), length);
  return wide;
}

std::string Narrow(std::wstring_view text, UINT codePage) {
  if (text.empty()) return {};
  const int length = WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(size_t(length), '\0');
  WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), narrow.data(), length, nullptr, nullptr);
  return narrow;
}

// The character (one UTF-8 sequence) in the ANSI code page, or nothing when the code page has no
// such character: it must come back unchanged, not as '?' or a look-alike.
std::optional<std::string> InAnsiCodePage(std::string_view character) {
  const UINT codePage = GetACP();
  if (codePage == CP_UTF8) return std::string(character);
  const std::wstring wide = Wide(character, CP_UTF8);
  BOOL usedDefault = FALSE;
  const int length = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), int(wide.size()), nullptr, 0,
                                         nullptr, &usedDefault);
  if (length <= 0 || usedDefault) return std::nullopt;
  std::string bytes = Narrow(wide, codePage);
  if (Wide(bytes, codePage) != wide) return std::nullopt;
  return bytes;
}

uint32_t CodePoint(std::string_view sequence) {
  const std::wstring wide = Wide(sequence, CP_UTF8);
  if (wide.size() == 2) return 0x10000 + ((uint32_t(wide[0]) - 0xD800) << 10) + (uint32_t(wide[1]) - 0xDC00);
  return wide.empty() ? 0xFFFD : uint32_t(wide[0]);
}
#endif

}  // namespace

std::optional<std::vector<uint8_t>> ReadLocalFile(const std::string& path, size_t maxBytes) {
  std::ifstream in(FilePath(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes;
  // The size is a hint only (the file may change meanwhile); reading stops at the real end.
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (!in) return std::nullopt;
  if (size > 0 && uint64_t(size) > maxBytes) return std::nullopt;
  // One byte more than the size seen, so that the read which finds the end still fits: growing the
  // buffer there would copy the whole file into fresh memory.
  if (size > 0) bytes.reserve(size_t(size) + 1);
  constexpr size_t kChunk = 64 * 1024;
  for (;;) {
    const size_t have = bytes.size();
    if (have > maxBytes) return std::nullopt;
    size_t want = std::min(kChunk, maxBytes + 1 - have);
    if (bytes.capacity() > have) want = std::min(want, bytes.capacity() - have);
    bytes.resize(have + want);
    in.read(reinterpret_cast<char*>(bytes.data() + have), std::streamsize(want));
    const size_t got = size_t(in.gcount());
    bytes.resize(have + got);
    if (in.bad()) return std::nullopt;
    if (in.eof()) break;
    if (!in) return std::nullopt;
  }
  if (bytes.size() > maxBytes) return std::nullopt;
  return bytes;
}

std::string PageFileBytes(std::string_view pageText) {
  std::string bytes;
  bytes.reserve(pageText.size());
  for (size_t i = 0; i < pageText.size();) {
    const size_t length = std::min(SequenceLength(static_cast<unsigned char>(pageText[i])), pageText.size() - i);
    const std::string_view character = pageText.substr(i, length);
    i += length;
    if (character == "&") {
      bytes += StartsCharacterReference(pageText.substr(i - 1)) ? "&amp;" : "&";
      continue;
    }
#ifdef _WIN32
    if (static_cast<unsigned char>(character[0]) >= 0x80) {
      if (std::optional<std::string> inCodePage = InAnsiCodePage(character)) {
        bytes += *inCodePage;
      } else {
        bytes += "&#" + std::to_string(CodePoint(character)) + ";";
      }
      continue;
    }
#endif
    bytes += character;
  }
  return bytes;
}

std::string PageTextFromFile(std::string_view bytes) {
#ifdef _WIN32
  if (GetACP() != CP_UTF8) return Narrow(Wide(bytes, CP_ACP), CP_UTF8);
#endif
  return std::string(bytes);
}

}  // namespace page_engine
