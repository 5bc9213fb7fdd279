#pragma once
// Reads what the engine needs from a page: its exit transition, its colour, the size of its table
// and cell, and the photograph it shows. Everything else in the text is ignored. Any input parses,
// in time linear in its length and with memory bounded by it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "page_engine/frame.h"
#include "page_engine/page/exit_transition.h"

namespace page_engine {

// A browser's page colour when the page names none.
constexpr uint32_t kDefaultPageColour = Rgb(255, 255, 255);

// Lengths above this are clamped to it: no screen is that large, and it keeps layout arithmetic
// far from overflow.
constexpr int kMaxPageLength = 1 << 20;

struct PageImage {
  std::string path;         // a local file, checked by LocalImagePath
  bool fillHeight = false;  // height="100%"
  bool fillWidth = false;   // width="100%"
};

struct ParsedPage {
  ExitTransition exit;  // ExitKind::None when the page names none or a broken one
  uint32_t backgroundColour = kDefaultPageColour;
  std::optional<int> tableWidth, tableHeight;  // pixels, > 0
  std::optional<int> cellWidth, cellHeight;    // pixels, > 0
  std::optional<PageImage> image;              // absent when the src is missing or not a local file
};

// The first element of each kind counts (the first Page-Exit meta element, body, table, td, img),
// and in each the first attribute of a name, as a browser reads them. `ownFilesFolder` is the
// folder the show writes its files to (see LocalImagePath).
ParsedPage ParsePage(std::string_view html, std::string_view ownFilesFolder = {});

// The content of a Page-Exit meta element: "revealTrans(Duration=d,transition=n)" or
// "blendTrans(Duration=d)". Names in any case, blanks and quotes around names and values allowed,
// parameters in any order (a repeated one: the last counts), unknown ones ignored. The duration is
// a decimal number of seconds, the transition an integer; both are kept as written, also when
// negative or out of range (an integer beyond 32 bits saturates). A missing parameter, a number
// that is no number, or any other filter gives ExitKind::None.
ExitTransition ParseExitTransition(std::string_view content);

// The body's bgcolor: "#rrggbb", "rrggbb", "#rgb" or one of the 16 HTML colour names, in any case.
std::optional<uint32_t> ParseHtmlColour(std::string_view value);

// A pixel length attribute ("768", " 768px"): leading digits; none, zero or a percentage
// gives nullopt. Values above kMaxPageLength are clamped.
std::optional<int> ParsePixelLength(std::string_view value);

}  // namespace page_engine
