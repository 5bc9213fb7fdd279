#pragma once
// Turns the src of a page's img element into the local file the engine may open, or refuses it.
// A page is outside input: it must never make the engine reach the network, a device or anything
// but a file on a local disk.
#include <optional>
#include <string>
#include <string_view>

namespace page_engine {

// Accepted: an absolute path with a drive letter ("C:\Users\x\Temp\ins1A2B.jpg", forward slashes
// too), an absolute POSIX path ("/tmp/x.jpg", for the native build), and file: URLs naming either
// ("file:///C:/Users/x/a%20b.jpg" gives "C:\Users\x\a b.jpg"; host empty or "localhost").
// A path in UNC or \\?\ form ("\\server\share\Temp\ins1A2B.jpg", "\\?\C:\Temp\ins1A2B.jpg") is
// accepted only when it lies in `ownFilesFolder`, the folder the show writes its own files to (the
// platform's temporary folder, in whatever form the platform gives it), with backslashes only and
// no step that leads out of it.
// Refused (nullopt): every other URL scheme, relative paths, every other UNC or \\?\ path, device
// paths ("\\.\..."), file: URLs with a host, Windows device names as a path component (CON, NUL,
// COM1.jpg, LPT with a superscript digit ...), control characters (NUL among them), blanks at either end of a decoded
// URL path, and paths over 32767 characters.
std::optional<std::string> LocalImagePath(std::string_view src, std::string_view ownFilesFolder = {});

}  // namespace page_engine
