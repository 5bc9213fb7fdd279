#pragma once
// Draws a page ahead of its navigation on a thread of its own, so that the thread showing pages
// goes on meanwhile (see PreparedPage). One drawing at a time.
#include <functional>
#include <future>
#include <optional>

#include "page_engine/frame.h"
#include "page_engine/render/prepared_page.h"

namespace page_engine {

class PageAhead {
 public:
  // Draws the page for a viewport, in the memory of `recycled` where it has room. Runs on the
  // drawing thread: it must own everything it uses.
  using Drawing = std::function<PreparedPage(Frame recycled, int viewportWidth, int viewportHeight)>;

  PageAhead() = default;
  PageAhead(const PageAhead&) = delete;
  PageAhead& operator=(const PageAhead&) = delete;
  // Waits for a drawing under way: it may still use memory it was given.
  ~PageAhead() = default;

  // What to draw next, when the caller starts it; replaces what was asked for and not started.
  void Ask(Drawing drawing) { asked_ = std::move(drawing); }
  // Something is asked for and not started yet.
  bool Asked() const { return static_cast<bool>(asked_); }
  // A drawing has started and not been taken.
  bool Started() const { return drawing_.valid(); }

  // Starts what was asked for (nothing when nothing was, or a drawing has started and not been
  // taken). A thread that cannot be started draws nothing: the page is then drawn at navigation,
  // as without this.
  void Start(Frame recycled, int viewportWidth, int viewportHeight);

  // The page drawn, waited for when still under way; nullopt when none was started or its drawing
  // failed. What was asked for and not started is forgotten: the navigation it was for has come.
  std::optional<PreparedPage> Take();

 private:
  Drawing asked_;
  std::future<PreparedPage> drawing_;
};

}  // namespace page_engine
