#pragma once
// A page drawn ahead of its navigation. The show knows the photograph of its next slide seconds
// before it navigates there; drawn while nothing moves, the page is ready when the navigation comes,
// and its first transition frame needs no decoding. Navigation shows it only when what it then
// reads is exactly what the page was drawn from, so a wrong guess costs time, never a pixel.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "page_engine/frame.h"
#include "page_engine/page/page_layout.h"
#include "page_engine/photo/photo_decoder.h"

namespace page_engine {

struct PreparedPage {
  // What it was drawn from: the photo's path in the page (empty for a page with no file behind it),
  // the photo's bytes, the layout and the viewport.
  std::string imagePath;
  std::vector<uint8_t> photo;
  PageLayout layout;
  int viewportWidth = 0;
  int viewportHeight = 0;
  Frame frame;

  // Whether `frame` is what RenderPage draws for this page, photo and viewport.
  bool Shows(std::string_view pageImagePath, std::span<const uint8_t> pagePhoto, const PageLayout& pageLayout,
             int width, int height) const;
};

// Lays out and paints `pageText` as LoadPage would once the page's photo file holds `photo`. Drawn
// in the memory of `recycled` where it has room. Safe to call from any thread. A large photo
// decodes on the threads of `threads` too.
PreparedPage PreparePage(std::string_view pageText, std::vector<uint8_t> photo, int viewportWidth, int viewportHeight,
                         std::string_view ownFilesFolder = {}, Frame recycled = {}, PhotoThreads threads = {});

// The same for a page that is parsed already and has no file behind it (imagePath stays empty).
PreparedPage PrepareParsedPage(const ParsedPage& page, std::vector<uint8_t> photo, int viewportWidth,
                               int viewportHeight, Frame recycled = {}, PhotoThreads threads = {});

}  // namespace page_engine
