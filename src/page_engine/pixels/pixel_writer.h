#pragma once
// How one compose writes the pixels of its clip. A clip whose frames would not stay in the cache
// anyway is streamed past it: no destination line is read before it is overwritten, which saves a
// third of the memory traffic of composing a frame. A smaller one is stored plainly, as the blit
// that follows reads it back from the cache.
#include <cstddef>
#include <cstdint>
#include <span>

#include "page_engine/frame.h"
#include "page_engine/pixels/pixel_kernels.h"

namespace page_engine {

// Clips of more than this many pixels are streamed: those whose three frames (the two composed
// from and the one written) hold more than the last-level cache; where the processor does not
// tell its cache, those of more than 4 MiB, a core's share of a small one.
size_t StreamedClipPixels();

class PixelWriter {
 public:
  explicit PixelWriter(const PixelRect& clip);
  // Orders the streamed stores before the pixels are handed on.
  ~PixelWriter();
  PixelWriter(const PixelWriter&) = delete;
  PixelWriter& operator=(const PixelWriter&) = delete;

  bool Streaming() const { return streaming_; }

  // The columns [begin, end) of `source` into `out`.
  void Copy(const uint32_t* source, uint32_t* out, int begin, int end) const;

  // The columns [begin, end) of a row taken from `oldRow` up to the first of `switches` (ascending
  // columns), then from `newRow` up to the next, and so on. Streaming, a cache line holding a switch
  // is composed whole from both rows, so that every line inside the row is streamed in full.
  void Switched(const uint32_t* oldRow, const uint32_t* newRow, uint32_t* out, int begin, int end,
                std::span<const int> switches) const;

  // The kernels of pixel_kernels.h.
  void Select(const uint32_t* oldRow, const uint32_t* newRow, const uint32_t* mask, uint32_t* out, int width) const;
  void Blend(const uint32_t* from, const uint32_t* to, uint32_t* out, size_t count, int weight) const;

 private:
  const PixelKernels& kernels_;
  bool streaming_;
};

}  // namespace page_engine
