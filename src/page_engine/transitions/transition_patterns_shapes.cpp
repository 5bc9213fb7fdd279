// Patterns with a centred shape: the boxes and the circles.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "page_engine/transitions/compositor_rows.h"
#include "page_engine/transitions/transition_pattern_functions.h"

namespace page_engine {

namespace {

// Columns (or rows) whose centre lies within `halfExtent` of the middle of `length`.
std::vector<uint8_t> WithinOfMiddle(int length, double halfExtent) {
  std::vector<uint8_t> mask(static_cast<size_t>(length));
  const double middle = length / 2.0;
  for (int i = 0; i < length; ++i) mask[size_t(i)] = std::abs(Centre(i) - middle) < halfExtent;
  return mask;
}

// The centred box at `size` (a fraction of the frame): its columns and its rows.
struct Box {
  std::vector<uint8_t> columns, rows;
  Box(int width, int height, double size)
      : columns(WithinOfMiddle(width, size * width / 2)), rows(WithinOfMiddle(height, size * height / 2)) {}
};

// Rows crossing the box show `to` inside it (box out) or outside it (box in); other rows are
// wholly outside the box.
void DrawBox(const Frame& from, const Frame& to, double size, bool newInside, const PixelRect& clip,
             const PixelSink& out, const PixelWriter& write) {
  Box box(out.width, out.height, size);
  if (!newInside) {
    for (uint8_t& c : box.columns) c = !c;
  }
  const RowSpans spans = RowSpans::FromMask(box.columns);
  const Frame& outsideSource = newInside ? from : to;
  for (int y = clip.top; y < clip.bottom; ++y) {
    if (box.rows[size_t(y)]) {
      spans.Compose(write, from.Row(y), to.Row(y), out.Row(y), clip.left, clip.right);
    } else {
      write.Copy(outsideSource.Row(y), out.Row(y), clip.left, clip.right);
    }
  }
}

// The ring between a box and a smaller one inside it: the rows of the larger box outside the
// smaller one, and beside the smaller one the columns between the two.
std::vector<PixelRect> BoxRing(int width, int height, double largerSize, double smallerSize) {
  const Box larger(width, height, largerSize), smaller(width, height, smallerSize);
  std::vector<PixelRect> rowBands, columnBands, ring;
  AddChangedRows(smaller.rows, larger.rows, width, rowBands);
  AddChangedColumns(smaller.columns, larger.columns, height, columnBands);
  const auto span = [](const std::vector<uint8_t>& mask) {
    const auto first = std::find(mask.begin(), mask.end(), 1);
    const auto last = std::find(mask.rbegin(), mask.rend(), 1).base();
    return std::pair<int, int>(int(first - mask.begin()), int(last - mask.begin()));
  };
  const auto [largerLeft, largerRight] = span(larger.columns);
  const auto [smallerTop, smallerBottom] = span(smaller.rows);
  for (const PixelRect& band : rowBands) {
    if (largerRight > largerLeft) ring.push_back({largerLeft, band.top, largerRight, band.bottom});
  }
  for (const PixelRect& band : columnBands) {
    if (smallerBottom > smallerTop) ring.push_back({band.left, smallerTop, band.right, smallerBottom});
  }
  return ring;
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

CircleRow CircleRunOfRow(int width, int height, int y, double radius) {
  return CircleRun(width, Centre(y) - height / 2.0, radius);
}

double HalfDiagonal(int width, int height) { return std::sqrt(double(width) * width + double(height) * height) / 2; }

// Rows `inside` the circle, others `outside`.
void DrawCircle(const Frame& outside, const Frame& inside, double radius, const PixelRect& clip, const PixelSink& out,
                const PixelWriter& write) {
  for (int y = clip.top; y < clip.bottom; ++y) {
    const CircleRow run = CircleRunOfRow(out.width, out.height, y, radius);
    ComposeRowRun(write, outside.Row(y), inside.Row(y), out.Row(y), clip.left, clip.right, run.begin, run.end);
  }
}

// Gathers the runs of consecutive rows into rectangles, starting a new one where the bounding box
// would grow past twice the pixels it holds (plus a little), so that few rectangles cover little more
// than the runs.
class RunGatherer {
 public:
  explicit RunGatherer(std::vector<PixelRect>& out) : out_(out) {}
  ~RunGatherer() { Flush(); }

  void Add(int y, int begin, int end) {
    if (end <= begin) {
      Flush();
      return;
    }
    if (!open_.Empty()) {
      const PixelRect grown{std::min(open_.left, begin), open_.top, std::max(open_.right, end), y + 1};
      const int64_t area = int64_t(grown.right - grown.left) * (grown.bottom - grown.top);
      if (open_.bottom == y && area <= 2 * (pixels_ + (end - begin)) + kSlack) {
        open_ = grown;
        pixels_ += end - begin;
        return;
      }
      Flush();
    }
    open_ = {begin, y, end, y + 1};
    pixels_ = end - begin;
  }

 private:
  static constexpr int64_t kSlack = 256;

  void Flush() {
    if (!open_.Empty()) out_.push_back(open_);
    open_ = {};
    pixels_ = 0;
  }

  std::vector<PixelRect>& out_;
  PixelRect open_;
  int64_t pixels_ = 0;
};

// The ring between two circles: in every row the part of the larger circle's run left of the
// smaller one's (all of it where the smaller has none) and the part right of it.
std::vector<PixelRect> CircleRing(int width, int height, double largerRadius, double smallerRadius) {
  std::vector<PixelRect> ring;
  {
    RunGatherer left(ring), right(ring);
    for (int y = 0; y < height; ++y) {
      const CircleRow large = CircleRunOfRow(width, height, y, largerRadius);
      const CircleRow small = CircleRunOfRow(width, height, y, smallerRadius);
      const bool split = small.end > small.begin;  // the smaller circle lies inside the larger one
      left.Add(y, large.begin, split ? small.begin : large.end);
      right.Add(y, split ? small.end : 0, split ? large.end : 0);
    }
  }
  return ring;
}

}  // namespace

void DrawBoxIn(const Frame& from, const Frame& to, double p, uint32_t, const PixelRect& clip, const PixelSink& out,
               const PixelWriter& write) {
  DrawBox(from, to, 1 - p, false, clip, out, write);
}
std::vector<PixelRect> BoxInChanges(int width, int height, double before, double after, uint32_t) {
  return BoxRing(width, height, 1 - before, 1 - after);
}

void DrawBoxOut(const Frame& from, const Frame& to, double p, uint32_t, const PixelRect& clip, const PixelSink& out,
                const PixelWriter& write) {
  DrawBox(from, to, p, true, clip, out, write);
}
std::vector<PixelRect> BoxOutChanges(int width, int height, double before, double after, uint32_t) {
  return BoxRing(width, height, after, before);
}

void DrawCircleIn(const Frame& from, const Frame& to, double p, uint32_t, const PixelRect& clip, const PixelSink& out,
                  const PixelWriter& write) {
  DrawCircle(to, from, (1 - p) * HalfDiagonal(out.width, out.height), clip, out, write);
}
std::vector<PixelRect> CircleInChanges(int width, int height, double before, double after, uint32_t) {
  const double r = HalfDiagonal(width, height);
  return CircleRing(width, height, (1 - before) * r, (1 - after) * r);
}

void DrawCircleOut(const Frame& from, const Frame& to, double p, uint32_t, const PixelRect& clip, const PixelSink& out,
                   const PixelWriter& write) {
  DrawCircle(from, to, p * HalfDiagonal(out.width, out.height), clip, out, write);
}
std::vector<PixelRect> CircleOutChanges(int width, int height, double before, double after, uint32_t) {
  const double r = HalfDiagonal(width, height);
  return CircleRing(width, height, after * r, before * r);
}

}  // namespace page_engine
