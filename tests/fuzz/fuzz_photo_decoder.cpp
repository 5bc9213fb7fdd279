// Any bytes as a photo: probing, decoding at any size and region and recoding must neither crash,
// leak nor run away, a recoding must draw exactly the pixels of the file it was made from, and a
// decode in bands on the band pool no picture or exactly the one of one thread. The first four
// bytes choose the target size and the region; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "page_engine/photo/jpeg_recoding.h"
#include "page_engine/photo/photo_decoder.h"
#include "page_engine/threads/band_pool.h"

using namespace page_engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const std::span<const uint8_t> jpeg(data + 4, size - 4);
  ProbeJpegSize(jpeg);

  // Tighter limits than the program's keep each run fast; the code paths are the same.
  PhotoLimits limits;
  limits.maxPixels = 4'000'000;
  limits.maxSide = 8192;
  limits.maxDecoderMemory = 64L << 20;
  limits.maxScans = 100;

  const TargetSize target{1 + data[0] * 3, 1 + data[1] * 2};
  const int left = int(data[2] % target.width);
  const int top = int((data[3] & 0x7F) % target.height);
  const TargetRegion region{left, top, int(target.width) - left, int(target.height) - top};
  std::vector<uint32_t> pixels(size_t(region.width) * size_t(region.height));
  const PixelSink sink{pixels.data(), region.width, region.height, size_t(region.width)};
  const bool decoded = DecodePhotoRegion(jpeg, target, region, sink, limits);
  if (decoded) {
    for (uint32_t p : pixels) {
      if (p >> 24) __builtin_trap();  // the frame's fourth byte is always 0
    }
  }
  // In bands (of a few rows): no picture, or the one of one thread. The recodings have restart
  // markers, so every progressive input is decoded in bands there.
  static BandPool pool(2);
  const PhotoThreads bands{&pool, BandPool::Urgency::Now, 1};
  std::vector<uint32_t> banded(pixels.size());
  const PixelSink bandedSink{banded.data(), region.width, region.height, size_t(region.width)};
  if (DecodePhotoRegion(jpeg, target, region, bandedSink, limits, bands) && (!decoded || banded != pixels)) {
    __builtin_trap();
  }
  if (const auto recoded = RecodeSequentially(jpeg, limits)) {
    std::vector<uint32_t> again(pixels.size());
    const PixelSink recodedSink{again.data(), region.width, region.height, size_t(region.width)};
    if (DecodePhotoRegion(*recoded, target, region, recodedSink, limits) != decoded) __builtin_trap();
    if (decoded && again != pixels) __builtin_trap();
    if (DecodePhotoRegion(*recoded, target, region, bandedSink, limits, bands) && (!decoded || banded != pixels)) {
      __builtin_trap();
    }
  }
  return 0;
}
