#include "page_engine/render/page_ahead.h"

#include <exception>
#include <system_error>
#include <utility>

namespace page_engine {

void PageAhead::Start(Frame recycled, int viewportWidth, int viewportHeight) {
  if (!asked_ || drawing_.valid()) return;
  Drawing drawing = std::exchange(asked_, Drawing());
  try {
    drawing_ = std::async(std::launch::async, [drawing = std::move(drawing), recycled = std::move(recycled),
                                               viewportWidth, viewportHeight]() mutable {
      return drawing(std::move(recycled), viewportWidth, viewportHeight);
    });
  } catch (const std::system_error&) {
    // No thread to draw on: the navigation draws the page itself.
  }
}

std::optional<PreparedPage> PageAhead::Take() {
  asked_ = Drawing();
  if (!drawing_.valid()) return std::nullopt;
  try {
    return drawing_.get();
  } catch (const std::exception&) {
    // Out of memory ahead of time: the navigation draws the page itself, and reports what it must.
    return std::nullopt;
  }
}

}  // namespace page_engine
