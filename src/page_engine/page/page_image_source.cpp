#include "page_engine/page/page_image_source.h"

#include <algorithm>
#include <array>

#include "page_engine/page/page_characters.h"

namespace page_engine {
namespace {

constexpr size_t kMaxPathLength = 32767;  // the longest path Windows accepts at all

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The scheme of a URL ("http" in "http://x"), empty when there is none. One letter before the
// colon is a drive letter, as the browser reads "C:\x".
std::string_view Scheme(std::string_view s) {
  if (s.empty() || !IsAsciiLetter(s[0])) return {};
  size_t i = 1;
  while (i < s.size() && (IsAsciiLetter(s[i]) || IsAsciiDigit(s[i]) || s[i] == '+' || s[i] == '-' || s[i] == '.')) ++i;
  if (i < 2 || i >= s.size() || s[i] != ':') return {};
  return s.substr(0, i);
}

bool HasDrive(std::string_view p) { return p.size() >= 2 && IsAsciiLetter(p[0]) && (p[1] == ':' || p[1] == '|'); }

std::string PercentDecode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && HexDigitValue(s[i + 1]) >= 0 && HexDigitValue(s[i + 2]) >= 0) {
      out.push_back(char(HexDigitValue(s[i + 1]) * 16 + HexDigitValue(s[i + 2])));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

// CON, NUL, COM1 ... name devices in every folder, with any extension ("nul.jpg" too).
bool IsDeviceName(std::string_view component) {
  const size_t dot = component.find('.');
  std::string_view stem = component.substr(0, dot);
  while (!stem.empty() && (stem.back() == ' ' || stem.back() == '.')) stem.remove_suffix(1);
  static constexpr std::array<std::string_view, 8> kFixed = {"con",    "prn",     "aux",    "nul",
                                                             "conin$", "conout$", "clock$", "config$"};
  for (std::string_view name : kFixed) {
    if (EqualsIgnoreCase(stem, name)) return true;
  }
  if (stem.size() < 4 || !(EqualsIgnoreCase(stem.substr(0, 3), "com") || EqualsIgnoreCase(stem.substr(0, 3), "lpt"))) {
    return false;
  }
  const std::string_view number = stem.substr(3);
  if (number.size() == 1 && IsAsciiDigit(number[0]) && number[0] != '0') return true;
  // Windows also takes the superscript digits one to three (U+00B9, U+00B2, U+00B3) as device
  // numbers. Refused as the byte of the Western ANSI code page and in UTF-8 alike: in another code
  // page the byte may be a letter, but no name the show writes ends like that.
  static constexpr std::array<std::string_view, 6> kSuperscripts = {"\xB9",     "\xB2",     "\xB3",
                                                                    "\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};
  for (std::string_view superscript : kSuperscripts) {
    if (number == superscript) return true;
  }
  return false;
}

bool ContainsDeviceName(std::string_view path) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    if (IsDeviceName(path.substr(start, end - start))) return true;
    start = end + 1;
  }
  return false;
}

bool StartsWithIgnoringCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && EqualsIgnoreCase(s.substr(0, prefix.size()), prefix);
}

// A path that starts with two separators names a server ("\\server\share") or uses the
// \\?\ form that the platform passes on unchecked. Such a path is accepted only as a plain file
// name below the folder the show writes its own files to, spelled as that folder is spelled: no
// forward slashes, no empty, "." or ".." steps that could lead out of it, no device names.
bool LiesInOwnFilesFolder(std::string_view path, std::string_view folder) {
  if (folder.empty() || !IsSeparator(folder[0])) return false;  // a drive folder holds no such paths
  if (path.find('/') != std::string_view::npos || folder.find('/') != std::string_view::npos) return false;
  // The device namespace is never a place for files, whatever the folder says.
  if (path.size() >= 4 && path[2] == '.' && path[3] == '\\') return false;
  std::string_view base = folder;
  while (!base.empty() && base.back() == '\\') base.remove_suffix(1);
  if (base.size() < 3 || !StartsWithIgnoringCase(path, base) || path.size() <= base.size() + 1 ||
      path[base.size()] != '\\') {
    return false;
  }
  const std::string_view rest = path.substr(base.size() + 1);
  size_t start = 0;
  while (start <= rest.size()) {
    const size_t end = std::min(rest.find('\\', start), rest.size());
    const std::string_view step = rest.substr(start, end - start);
    if (step.find_first_not_of(". ") == std::string_view::npos) return false;  // "", ".", "..", "... "
    start = end + 1;
  }
  return !ContainsDeviceName(rest);
}

// The checks every accepted path passes, whichever way it was written.
std::optional<std::string> CheckedLocalPath(std::string path, std::string_view ownFilesFolder) {
  if (path.empty() || path.size() > kMaxPathLength) return std::nullopt;
  // Control characters are no part of a Windows file name, and blanks at either end are dropped
  // by Windows when it opens the file: a name that means something else there is refused.
  for (char c : path) {
    if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
  }
  if (IsHtmlSpace(path.front()) || IsHtmlSpace(path.back())) return std::nullopt;
  if (path.size() > 1 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    if (!LiesInOwnFilesFolder(path, ownFilesFolder)) return std::nullopt;  // the network or a device
    return path;
  }
  const bool driveAbsolute = HasDrive(path) && path[1] == ':' && path.size() > 2 && IsSeparator(path[2]);
  const bool posixAbsolute = path[0] == '/';
  if (!driveAbsolute && !posixAbsolute) return std::nullopt;  // relative
  if (ContainsDeviceName(path)) return std::nullopt;
  return path;
}

std::optional<std::string> PathFromFileUrl(std::string_view rest) {
  // Query and fragment are no part of the file's name.
  rest = rest.substr(0, rest.find_first_of("?#"));
  std::string_view pathPart = rest;
  if (rest.size() >= 2 && IsSeparator(rest[0]) && IsSeparator(rest[1])) {
    const std::string_view afterSlashes = rest.substr(2);
    const size_t hostEnd = afterSlashes.find_first_of("/\\");
    const std::string_view host = afterSlashes.substr(0, hostEnd);
    if (host.empty() || EqualsIgnoreCase(host, "localhost")) {
      pathPart = hostEnd == std::string_view::npos ? std::string_view{} : afterSlashes.substr(hostEnd);
    } else if (host.size() == 2 && HasDrive(host)) {
      pathPart = afterSlashes;  // "file://C:/x", as old browsers wrote it
    } else {
      // A host means the network. The show names its own files by plain path, so a URL with a
      // host never names one of them.
      return std::nullopt;
    }
  }
  std::string path = PercentDecode(pathPart);
  if (path.size() >= 4 && path[0] == '/' && HasDrive(std::string_view(path).substr(1)) && IsSeparator(path[3])) {
    path.erase(0, 1);  // "/C:/x" is the drive path "C:/x"
  }
  if (HasDrive(path)) {
    path[1] = ':';  // "C|" is the URL spelling of "C:"
    for (char& c : path) {
      if (c == '/') c = '\\';
    }
  }
  // A URL's path names a local file only: "file:////server/x" decodes to a server path.
  if (path.size() > 1 && IsSeparator(path[0]) && IsSeparator(path[1])) return std::nullopt;
  return CheckedLocalPath(std::move(path), {});
}

}  // namespace

std::optional<std::string> LocalImagePath(std::string_view src, std::string_view ownFilesFolder) {
  src = TrimHtmlSpaces(src);
  if (src.size() > 3 * kMaxPathLength) return std::nullopt;
  const std::string_view scheme = Scheme(src);
  if (scheme.empty()) return CheckedLocalPath(std::string(src), ownFilesFolder);
  if (!EqualsIgnoreCase(scheme, "file")) return std::nullopt;
  return PathFromFileUrl(src.substr(scheme.size() + 1));
}

}  // namespace page_engine
