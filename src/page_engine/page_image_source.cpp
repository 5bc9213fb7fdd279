#include "page_engine/page_image_source.h"

#include <array>

#include "page_engine/page_characters.h"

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
  static constexpr std::array<std::string_view, 8> kFixed = {"con", "prn", "aux", "nul", "conin$", "conout$", "clock$", "config$"};
  for (std::string_view name : kFixed) {
    if (EqualsIgnoreCase(stem, name)) return true;
  }
  if (stem.size() == 4 && IsAsciiDigit(stem[3]) && stem[3] != '0' &&
      (EqualsIgnoreCase(stem.substr(0, 3), "com") || EqualsIgnoreCase(stem.substr(0, 3), "lpt"))) {
    return true;
  }
  return false;
}

// The checks every accepted path passes, whichever way it was written.
std::optional<std::string> CheckedLocalPath(std::string path) {
  if (path.empty() || path.size() > kMaxPathLength) return std::nullopt;
  // Control characters are no part of a Windows file name, and blanks at either end are dropped
  // by Windows when it opens the file: a name that means something else there is refused.
  for (char c : path) {
    if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
  }
  if (IsHtmlSpace(path.front()) || IsHtmlSpace(path.back())) return std::nullopt;
  const bool driveAbsolute = HasDrive(path) && path[1] == ':' && path.size() > 2 && IsSeparator(path[2]);
  const bool posixAbsolute = path[0] == '/' && !(path.size() > 1 && IsSeparator(path[1]));
  if (!driveAbsolute && !posixAbsolute) return std::nullopt;  // relative, UNC or device path
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    if (IsDeviceName(std::string_view(path).substr(start, end - start))) return std::nullopt;
    start = end + 1;
  }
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
      return std::nullopt;  // a host means the network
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
  return CheckedLocalPath(std::move(path));
}

}  // namespace

std::optional<std::string> LocalImagePath(std::string_view src) {
  src = TrimHtmlSpaces(src);
  if (src.size() > 3 * kMaxPathLength) return std::nullopt;
  const std::string_view scheme = Scheme(src);
  if (scheme.empty()) return CheckedLocalPath(std::string(src));
  if (!EqualsIgnoreCase(scheme, "file")) return std::nullopt;
  return PathFromFileUrl(src.substr(scheme.size() + 1));
}

}  // namespace page_engine
