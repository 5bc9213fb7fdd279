#pragma once
// A 32-bit top-down pixel frame, laid out like a 32-bit BI_RGB DIB section:
// each pixel is 0x00RRGGBB (bytes B, G, R, 0 in memory), rows are width pixels apart.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace page_engine {

// The pixels x in [left, right), y in [top, bottom).
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  size_t Area() const { return Empty() ? 0 : size_t(right - left) * size_t(bottom - top); }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The pixels in both; all zero when they share none.
inline PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
  const PixelRect cut{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                      a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
  return cut.Empty() ? PixelRect{} : cut;
}

// What the one who drew a frame knows of it: every pixel outside `content` is `fill`. Two pages of
// one fill differ only within their contents, so a transition between them draws nothing outside.
struct Backdrop {
  uint32_t fill = 0;
  PixelRect content;  // empty: the frame is `fill` all over
  friend bool operator==(const Backdrop&, const Backdrop&) = default;
};

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  // Set by whoever draws the frame, and only when true; reshaping forgets it.
  std::optional<Backdrop> backdrop;

  Frame() = default;
  Frame(int w, int h, uint32_t fill = 0) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}

  // Makes this a w x h frame of `fill` in the memory it holds, when that is large enough: memory
  // touched before costs no page faults.
  void Reshape(int w, int h, uint32_t fill) {
    width = w;
    height = h;
    pixels.assign(size_t(w) * size_t(h), fill);
    backdrop.reset();
  }
  // The same for a caller that draws every pixel itself: what the memory held stays (new memory is 0).
  void Reshape(int w, int h) {
    width = w;
    height = h;
    pixels.resize(size_t(w) * size_t(h));
    backdrop.reset();
  }

  uint32_t* Row(int y) { return pixels.data() + size_t(y) * size_t(width); }
  const uint32_t* Row(int y) const { return pixels.data() + size_t(y) * size_t(width); }
  uint32_t At(int x, int y) const { return Row(y)[x]; }
  bool Empty() const { return width <= 0 || height <= 0; }
};

// A destination for 0x00RRGGBB pixels: `stride` pixels from one row to the next (a frame, a part
// of one, or a DIB section's bits).
struct PixelSink {
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  size_t stride = 0;
  uint32_t* Row(int y) const { return pixels + size_t(y) * stride; }
};

inline PixelSink SinkOf(Frame& frame) {
  return PixelSink{frame.pixels.data(), frame.width, frame.height, size_t(frame.width)};
}

constexpr uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) { return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b; }

}  // namespace page_engine
