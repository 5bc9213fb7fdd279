#pragma once
// Navigation's content path: from a page file to the frame that shows it and the transition
// to play when it is left.
#include <string>
#include <string_view>

#include "page_engine/frame.h"
#include "page_engine/page/exit_transition.h"
#include "page_engine/photo/photo_decoder.h"
#include "page_engine/render/prepared_page.h"

namespace page_engine {

// Page files above this size are not read (the show's pages are well under a kilobyte).
constexpr size_t kMaxPageFileBytes = 1 << 20;
// Photo files above this size are not read.
constexpr size_t kMaxPhotoFileBytes = size_t(64) << 20;

struct RenderedPage {
  Frame frame;
  ExitTransition exit;
  bool drawnAhead = false;  // the frame is the page drawn ahead
};

// Reads the page file now (the show rewrites it later) and the photo it names, lays the page out
// in a viewport of the given size (the page's origin at the frame's top-left) and paints it.
// A page file that cannot be read (or is too large) gives a page of the default colour with no
// transition; a photo that is missing, unreadable or damaged gives the page without it. A viewport
// of zero or negative size gives an empty frame. The frame is drawn in the memory of `recycled`
// where it has room. Throws only std::bad_alloc, when not even the frame itself can be allocated.
// Safe to call from any thread. `ownFilesFolder`: the folder the show writes its files to, where
// a photo in UNC or \\?\ form may lie (see LocalImagePath). `ahead`: a page drawn ahead, whose
// frame is the page when it shows exactly what was read (see PreparedPage); otherwise its memory
// is drawn in when `recycled` has none. A large photo decodes on the threads of `threads` too.
RenderedPage LoadPage(const std::string& pagePath, int viewportWidth, int viewportHeight,
                      std::string_view ownFilesFolder = {}, Frame recycled = {},
                      std::optional<PreparedPage> ahead = std::nullopt, PhotoThreads threads = {});

// Only the exit transition named in the page file at `pagePath` (none when it cannot be read): what a
// navigation nobody sees keeps of its page, for the transition that leaves it later.
ExitTransition ReadPageExit(const std::string& pagePath);

}  // namespace page_engine
