#pragma once
// Scales a decoded photo to the size it is drawn at with a Catmull-Rom (bicubic) filter, widened
// when reducing so that every source pixel counts. Rows stream in from the decoder and only the
// visible part of the result is produced, straight into the frame: no full-size copy of the photo
// is ever held. Fixed point, its inner loops from the pixel kernel table.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "page_engine/photo_geometry.h"
#include "page_engine/pixels/pixel_kernels.h"

namespace page_engine {

// The largest target side the resampler takes, so that its double-precision coordinates stay
// exact to far below a pixel.
constexpr int64_t kMaxTargetSide = int64_t(1) << 24;

// Where the photo's rows come from, top to bottom.
class PhotoRowSource {
 public:
  virtual ~PhotoRowSource() = default;
  // Writes the next row (the photo's width in 4-byte B, G, R, X pixels) to `row`; false on failure.
  virtual bool NextRow(uint32_t* row) = 0;
};

// The scaling of one photo size to one region of a target, worked out once and then drawn in
// horizontal bands, on any threads at once: the bands together are bit for bit the region drawn in
// one go (every band reads the same filter taps).
class PhotoResampling {
 public:
  // Null when the region lies outside the target, the target is larger than kMaxTargetSide, a
  // size is empty, or memory runs out. The last few plans are kept and handed out again: the show
  // draws its photographs at a few sizes over and over, and working out a plan for 4K takes a
  // third of a millisecond of the way to a photo's first frame.
  static std::shared_ptr<const PhotoResampling> Plan(PhotoSize sourceSize, TargetSize target, TargetRegion region);
  ~PhotoResampling();

  // The source rows [first, end) that the region's rows [top, bottom) are made from.
  struct Rows {
    int first = 0;
    int end = 0;
  };
  Rows SourceRowsOf(int top, int bottom) const;

  // Draws the region's rows [top, bottom) into those rows of `regionSink` (the whole region's
  // sink). `source` delivers rows from `sourceRow` on (at most SourceRowsOf(top, bottom).first);
  // rows it holds above those needed are read and dropped. False when the source fails or memory
  // runs out.
  bool DrawRows(PhotoRowSource& source, int sourceRow, int top, int bottom, const PixelSink& regionSink,
                const PixelKernels& kernels = BestPixelKernels()) const;

 private:
  struct Taps;
  PhotoResampling(PhotoSize sourceSize, TargetRegion region, std::unique_ptr<Taps> taps);
  bool Draw(PhotoRowSource& source, int sourceRow, int top, int bottom, const PixelSink& regionSink,
            const PixelKernels& kernels) const;

  PhotoSize sourceSize_;
  TargetRegion region_;
  std::unique_ptr<Taps> taps_;
};

// Scales the photo of `sourceSize` delivered by `source` to `target` and writes the part `region`
// of the result into `sink` (the region's size). The fourth byte of every written pixel is 0.
// Rows below the region are never asked for. False when the source fails, the region lies
// outside the target, the target is larger than kMaxTargetSide, or memory runs out; the sink is
// then undefined.
bool ResamplePhotoRows(PhotoRowSource& source, PhotoSize sourceSize, TargetSize target, TargetRegion region,
                       const PixelSink& sink, const PixelKernels& kernels = BestPixelKernels());

// The same from a photo in memory (`sourceStride` pixels a row).
bool ResamplePhotoRegion(const uint32_t* source, PhotoSize sourceSize, size_t sourceStride, TargetSize target,
                         TargetRegion region, const PixelSink& sink, const PixelKernels& kernels = BestPixelKernels());

}  // namespace page_engine
