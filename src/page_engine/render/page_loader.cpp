/*
 * Turns a page file into a painted frame by reading, parsing, laying out and rendering in turn,
 * each step feeding the next. A page drawn ahead doesn't skip the reading: the files are read and
 * laid out first, and only then is its frame accepted or its memory reused.
 */
#include "page_engine/render/page_loader.h"

#include <string_view>
#include <utility>
#include <vector>

#include "page_engine/page/page_file.h"
#include "page_engine/page/page_layout.h"
#include "page_engine/page/page_parser.h"
#include "page_engine/photo/photo_decoder.h"
#include "page_engine/render/page_renderer.h"

namespace page_engine {
namespace {

// The memory to draw a page in: the recycled frame's, else that of a page drawn ahead for nothing.
Frame MemoryToDrawIn(Frame recycled, std::optional<PreparedPage>& ahead) {
  // Capacity, not size, is tested, since what matters is whether there is memory to reuse; when
  // both frames have some, the recycled one wins.
  if (recycled.pixels.capacity() == 0 && ahead) return std::move(ahead->frame);
  return recycled;
}

}  // namespace

RenderedPage LoadPage(const std::string& pagePath, int viewportWidth, int viewportHeight,
                      std::string_view ownFilesFolder, Frame recycled, std::optional<PreparedPage> ahead,
                      PhotoThreads threads) {
  const auto pageBytes = ReadLocalFile(pagePath, kMaxPageFileBytes);
  if (!pageBytes) {
    return RenderedPage{
        RenderPage(PageLayout{}, {}, viewportWidth, viewportHeight, MemoryToDrawIn(std::move(recycled), ahead)),
        ExitTransition{}};
  }
  const ParsedPage page = ParsePage(
      PageTextFromFile(std::string_view(reinterpret_cast<const char*>(pageBytes->data()), pageBytes->size())),
      ownFilesFolder);

  std::vector<uint8_t> photo;
  std::optional<PhotoSize> photoSize;
  if (page.image) {
    if (auto bytes = ReadLocalFile(page.image->path, kMaxPhotoFileBytes)) {
      // If the read fails, photo stays empty, and RenderPage then fills the whole frame with the
      // page colour.
      photo = std::move(*bytes);
      photoSize = ProbeJpegSize(photo);
    }
  }
  const PageLayout layout = LayOutPage(page, photoSize, viewportWidth, viewportHeight);
  // Must precede the rendering below, which may move the frame out of ahead. On a match the exit
  // still comes from the file just read.
  if (ahead &&
      ahead->Shows(page.image ? page.image->path : std::string(), photo, layout, viewportWidth, viewportHeight)) {
    return RenderedPage{std::move(ahead->frame), page.exit, true};
  }
  return RenderedPage{
      RenderPage(layout, photo, viewportWidth, viewportHeight, MemoryToDrawIn(std::move(recycled), ahead), threads),
      page.exit};
}

ExitTransition ReadPageExit(const std::string& pagePath) {
  const auto pageBytes = ReadLocalFile(pagePath, kMaxPageFileBytes);
  if (!pageBytes) return ExitTransition{};
  return ParsePage(std::string_view(reinterpret_cast<const char*>(pageBytes->data()), pageBytes->size())).exit;
}

}  // namespace page_engine
