/*
 * Lays out and paints a page ahead of its showing, and keeps the inputs beside the frame so that a
 * later request can be matched against them. PreparePage parses the text and hands over to
 * PrepareParsedPage, which probes the photo's size, lays out and then renders.
 */
#include "page_engine/render/prepared_page.h"

#include <algorithm>
#include <utility>

#include "page_engine/page/page_parser.h"
#include "page_engine/photo/photo_decoder.h"
#include "page_engine/render/page_renderer.h"

namespace page_engine {

bool PreparedPage::Shows(std::string_view pageImagePath, std::span<const uint8_t> pagePhoto,
                         const PageLayout& pageLayout, int width, int height) const {
  // The cheap comparisons come first; the photo's bytes are compared only when all else matches,
  // and photos of different lengths differ without a byte being read.
  return width == viewportWidth && height == viewportHeight && pageImagePath == imagePath && pageLayout == layout &&
         std::equal(pagePhoto.begin(), pagePhoto.end(), photo.begin(), photo.end());
}

PreparedPage PrepareParsedPage(const ParsedPage& page, std::vector<uint8_t> photo, int viewportWidth,
                               int viewportHeight, Frame recycled, PhotoThreads threads) {
  PreparedPage prepared;
  prepared.photo = std::move(photo);
  // Without an image in the page, or with no bytes, the layout is made with no photo size.
  const std::optional<PhotoSize> photoSize =
      page.image && !prepared.photo.empty() ? ProbeJpegSize(prepared.photo) : std::nullopt;
  prepared.layout = LayOutPage(page, photoSize, viewportWidth, viewportHeight);
  prepared.viewportWidth = viewportWidth;
  prepared.viewportHeight = viewportHeight;
  prepared.frame =
      RenderPage(prepared.layout, prepared.photo, viewportWidth, viewportHeight, std::move(recycled), threads);
  return prepared;
}

PreparedPage PreparePage(std::string_view pageText, std::vector<uint8_t> photo, int viewportWidth, int viewportHeight,
                         std::string_view ownFilesFolder, Frame recycled, PhotoThreads threads) {
  const ParsedPage page = ParsePage(pageText, ownFilesFolder);
  // A page with no image drops the photo given, so Shows later matches it only against an empty
  // one.
  PreparedPage prepared = PrepareParsedPage(page, page.image ? std::move(photo) : std::vector<uint8_t>{}, viewportWidth,
                                            viewportHeight, std::move(recycled), threads);
  if (page.image) prepared.imagePath = page.image->path;
  return prepared;
}

}  // namespace page_engine
