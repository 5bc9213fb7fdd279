// Patterns with a centred shape: the boxes and the circles.
#include <algorithm>
#include <cmath>
#include <vector>

#include "page_engine/compositor_rows.h"
#include "page_engine/transition_pattern_functions.h"

namespace page_engine {

namespace {

// Columns (or rows) whose centre lies within `halfExtent` of the middle of `length`.
std::vector<uint8_t> WithinOfMiddle(int length, double halfExtent) {
  std::vector<uint8_t> mask(static_cast<size_t>(length));
  const double middle = length / 2.0;
  for (int i = 0; i < length; ++i) mask[size_t(i)] = std::abs(Centre(i) - middle) < halfExtent;
  return mask;
}

// Rows crossing the box show `to` inside it (box out) or outside it (box in); other rows are
// wholly outside the box.
void DrawBox(const Frame& from, const Frame& to, double size, bool newInside, Frame& out) {
  std::vector<uint8_t> newInCrossingRows = WithinOfMiddle(out.width, size * out.width / 2);
  const std::vector<uint8_t> crossingRows = WithinOfMiddle(out.height, size * out.height / 2);
  if (!newInside) {
    for (uint8_t& c : newInCrossingRows) c = !c;
  }
  const RowSpans spans = RowSpans::FromMask(newInCrossingRows);
  const Frame& outsideSource = newInside ? from : to;
  for (int y = 0; y < out.height; ++y) {
    if (crossingRows[size_t(y)]) {
      spans.Compose(from.Row(y), to.Row(y), out.Row(y), out.width);
    } else {
      CopyRow(outsideSource.Row(y), out.Row(y), out.width);
    }
  }
}

// The run [begin, end) of columns of one row whose centres lie strictly inside a circle about the
// frame's centre: estimated with a square root, then settled with the exact test so that it agrees
// with dx^2 + dy^2 < r^2 for every pixel.
struct CircleRow {
  int begin = 0;
  int end = 0;
};

CircleRow CircleRun(int width, double dy, double radius) {
  const double dy2 = dy * dy;
  const double r2 = radius * radius;
  const double middle = width / 2.0;
  auto inside = [&](int x) {
    const double dx = Centre(x) - middle;
    return dx * dx + dy2 < r2;
  };
  const int nearest = width / 2;  // a column whose centre is closest to the middle
  if (width == 0 || !inside(nearest)) return {};
  const double h = std::sqrt(std::max(0.0, r2 - dy2));
  int begin = std::clamp(int(std::ceil(middle - h - 0.5)), 0, nearest);
  while (begin > 0 && inside(begin - 1)) --begin;
  while (!inside(begin)) ++begin;
  int end = std::clamp(int(std::floor(middle + h - 0.5)) + 1, nearest + 1, width);
  while (end < width && inside(end)) ++end;
  while (!inside(end - 1)) --end;
  return {begin, end};
}

double HalfDiagonal(const Frame& frame) {
  return std::sqrt(double(frame.width) * frame.width + double(frame.height) * frame.height) / 2;
}

}  // namespace

void DrawBoxIn(const Frame& from, const Frame& to, double p, uint32_t, Frame& out) {
  DrawBox(from, to, 1 - p, false, out);
}

void DrawBoxOut(const Frame& from, const Frame& to, double p, uint32_t, Frame& out) {
  DrawBox(from, to, p, true, out);
}

void DrawCircleIn(const Frame& from, const Frame& to, double p, uint32_t, Frame& out) {
  const double radius = (1 - p) * HalfDiagonal(out);
  for (int y = 0; y < out.height; ++y) {
    const CircleRow run = CircleRun(out.width, Centre(y) - out.height / 2.0, radius);
    ComposeRowRun(to.Row(y), from.Row(y), out.Row(y), out.width, run.begin, run.end);
  }
}

void DrawCircleOut(const Frame& from, const Frame& to, double p, uint32_t, Frame& out) {
  const double radius = p * HalfDiagonal(out);
  for (int y = 0; y < out.height; ++y) {
    const CircleRow run = CircleRun(out.width, Centre(y) - out.height / 2.0, radius);
    ComposeRowRun(from.Row(y), to.Row(y), out.Row(y), out.width, run.begin, run.end);
  }
}

}  // namespace page_engine
