// Any text as a page: the parser, the image path check and the layout must neither crash nor
// break their promises.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "page_engine/page/page_image_source.h"
#include "page_engine/page/page_layout.h"
#include "page_engine/page/page_parser.h"

using namespace page_engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ParsedPage page = ParsePage(text);

  // An accepted path is accepted again unchanged: nothing is half-decoded.
  if (page.image) {
    const auto again = LocalImagePath(page.image->path);
    if (!again || *again != page.image->path) __builtin_trap();
  }
  if (page.cellWidth && (*page.cellWidth <= 0 || *page.cellWidth > kMaxPageLength)) __builtin_trap();
  if (page.tableHeight && (*page.tableHeight <= 0 || *page.tableHeight > kMaxPageLength)) __builtin_trap();

  ParseExitTransition(text);
  ParseHtmlColour(text);
  ParsePixelLength(text);
  LocalImagePath(text);

  // The layout of whatever was parsed stays inside the viewport, for some photo sizes.
  const PhotoSize photos[] = {{1024, 768}, {1, 30000}, {65535, 1}, {36, 28}};
  for (const PhotoSize photo : photos) {
    const PageLayout layout = LayOutPage(page, photo, 700, 132);
    if (!layout.photo) continue;
    const PhotoPlacement& p = *layout.photo;
    if (p.visibleLeft < 0 || p.visibleTop < 0 || p.visibleWidth <= 0 || p.visibleHeight <= 0 ||
        p.visibleLeft + p.visibleWidth > 700 || p.visibleTop + p.visibleHeight > 132) {
      __builtin_trap();
    }
    const TargetRegion region = p.VisibleRegion();
    if (region.left < 0 || region.top < 0 || region.left + region.width > p.size.width ||
        region.top + region.height > p.size.height) {
      __builtin_trap();
    }
  }
  return 0;
}
