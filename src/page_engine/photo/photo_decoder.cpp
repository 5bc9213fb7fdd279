/*
 * Turns JPEG bytes into pixels of one region of the target size. The header is read first, and the
 * limits, output colour space and DCT scale are settled from it before any row is decoded. The
 * work then takes one of three routes: bands on the pool, one decoder feeding the resampler, or a
 * plain row copy when the decoded size is already the target size. Every failure on these routes
 * comes back as false, with the sink possibly part written.
 */
#include "page_engine/photo/photo_decoder.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <vector>

#include "page_engine/photo/jpeg_decompressor.h"
#include "page_engine/photo/jpeg_recoding.h"
#include "page_engine/photo/jpeg_restart_slices.h"
#include "page_engine/photo/jpeg_row_source.h"
#include "page_engine/photo/photo_bands.h"
#include "page_engine/photo/photo_resampler.h"
#include "page_engine/photo/photo_row_pipeline.h"

namespace page_engine {
// The sides are tested before the product, so the multiplication is reached only with both factors
// within an int's range and cannot overflow 64 bits.
bool WithinPhotoLimits(uint64_t width, uint64_t height, const PhotoLimits& limits) {
  return width > 0 && height > 0 && width <= uint64_t(limits.maxSide) && height <= uint64_t(limits.maxSide) &&
         width * height <= limits.maxPixels;
}

std::optional<PhotoSize> ProbeJpegSize(std::span<const uint8_t> jpeg) {
  JpegDecompressor d(JpegDecompressor::Warnings::Fail, PhotoLimits{}.maxScans);
  if (!d.ReadHeader(jpeg)) return std::nullopt;
  return PhotoSize{int(d.Info().image_width), int(d.Info().image_height)};
}

// Tries the scales from the smallest up. A 6000 x 4000 photo for an 850 x 560 target takes 1/8:
// 750 * 8 = 6000 >= 5950 and 500 * 8 = 4000 >= 3920. For 1000 x 700 it takes 2/8, as 6000 < 7000.
std::optional<DctScale> ChooseDctScale(PhotoSize source, TargetSize target, const PhotoLimits& limits) {
  if (source.width <= 0 || source.height <= 0) return std::nullopt;
  auto decodedAt = [&](int numerator) {
    // libjpeg rounds scaled sizes up.
    return PhotoSize{int((int64_t(source.width) * numerator + 7) / 8),
                     int((int64_t(source.height) * numerator + 7) / 8)};
  };
  static constexpr int kFastNumerators[] = {1, 2, 4, 8};
  // Starts at 8/8, which stays the choice when no scale passes the test below, as for a target
  // much larger than the photo.
  size_t choice = std::size(kFastNumerators) - 1;
  for (size_t i = 0; i < std::size(kFastNumerators); ++i) {
    const PhotoSize size = decodedAt(kFastNumerators[i]);
    if (int64_t(size.width) * 8 >= target.width * 7 && int64_t(size.height) * 8 >= target.height * 7) {
      choice = i;
      break;
    }
  }
  // Ends by returning: index 0 is tested before the decrement, so the unsigned index never wraps.
  for (;; --choice) {
    const PhotoSize size = decodedAt(kFastNumerators[choice]);
    if (uint64_t(size.width) * uint64_t(size.height) <= limits.maxPixels)
      return DctScale{kFastNumerators[choice], size};
    if (choice == 0) return std::nullopt;
  }
}

namespace {

bool Decode(std::span<const uint8_t> jpeg, TargetSize target, TargetRegion region, const PixelSink& sink,
            const PhotoLimits& limits, PhotoThreads threads) {
  if (target.width <= 0 || target.height <= 0 || region.width <= 0 || region.height <= 0) return false;
  if (region.left < 0 || region.top < 0 || region.left + region.width > target.width ||
      region.top + region.height > target.height || sink.width != region.width || sink.height != region.height) {
    return false;
  }
  if (target.width > kMaxTargetSide || target.height > kMaxTargetSide) return false;

  // A progressive photo recoded before decodes from its recoding: the same pixels, sooner.
  const std::shared_ptr<const std::vector<uint8_t>> recoded = PhotoRecodings::Find(jpeg);
  // From here jpeg points into the recoding, which the shared pointer above keeps alive until this
  // function returns.
  if (recoded) jpeg = *recoded;
  JpegDecompressor d(JpegDecompressor::Warnings::Fail, limits.maxScans);
  if (!d.ReadHeader(jpeg)) return false;
  jpeg_decompress_struct& info = d.Info();
  if (!WithinPhotoLimits(info.image_width, info.image_height, limits)) return false;

  const std::optional<bool> cmykOutput = SetPixelOutput(info);
  if (!cmykOutput) return false;
  const bool cmyk = *cmykOutput;
  const PhotoSize source{int(info.image_width), int(info.image_height)};
  const auto scale = ChooseDctScale(source, target, limits);
  if (!scale) return false;
  // The scale has to be set before CalculateOutputSize, which derives the output width and height
  // from it.
  info.scale_num = static_cast<unsigned>(scale->scaleNumerator);
  info.scale_denom = 8;
  if (!d.CalculateOutputSize()) return false;
  const PhotoSize decoded{int(info.output_width), int(info.output_height)};
  // Checks the size the library itself reports, not the one ChooseDctScale predicted. Four
  // components make one uint32_t per pixel, which the row buffers below count on.
  if (info.output_components != 4 || uint64_t(decoded.width) * uint64_t(decoded.height) > limits.maxPixels)
    return false;
  // Set before Start, because libjpeg allocates its whole-image buffers when decompression starts.
  info.mem->max_memory_to_use = limits.maxDecoderMemory;

  const int bands = PhotoBandsWorthIt(decoded, target, region, threads);
  // Each band opens a decompressor of its own, so d is used here for its header only. The bands'
  // answer is final: a failure is not tried again on one thread. When the file cannot be sliced,
  // control falls through to the single decoder below. A count of 2 or more also means the pool is
  // not null.
  if (!info.progressive_mode) {
    if (bands >= 2) {
      if (const std::optional<JpegRestartSlices> slices = JpegRestartSlices::Find(jpeg)) {
        const PhotoBandJob job{*slices, scale->scaleNumerator, decoded, target, region, sink, limits};
        return DecodePhotoInBands(job, bands, *threads.pool, threads.urgency);
      }
    }
  }

  if (!d.Start()) return false;

  if (decoded.width != target.width || decoded.height != target.height) {
    JpegRowSource rows(d, cmyk);
    // The decode cannot be shared out here, but the resampling can go on beside it.
    if (bands >= 2 && WorthResamplingWhileDecoding(region, threads)) {
      return ResamplePhotoRowsWhileDecoding(rows, decoded, target, region, sink, threads);
    }
    return ResamplePhotoRows(rows, decoded, target, region, sink);
  }
  // Already the drawn size: rows above the region are skipped, the region's rows copied, and
  // nothing below it is decoded. Rows as wide as the sink go straight into it.
  const bool direct = region.left == 0 && region.width == decoded.width;
  // Left empty when rows go straight to the sink; the loop below takes that as its sign to use the
  // sink instead.
  std::vector<uint32_t> scratch(direct ? 0 : size_t(decoded.width));
  for (int64_t y = 0; y < region.top; ++y) {
    // Without a scratch row, the skipped rows land in the sink's first row, which the region's own
    // first row then overwrites.
    if (!ReadRow(d, scratch.empty() ? sink.pixels : scratch.data())) return false;
  }
  for (int y = 0; y < region.height; ++y) {
    uint32_t* out = sink.Row(y);
    if (direct) {
      if (!ReadRow(d, out)) return false;
    } else {
      if (!ReadRow(d, scratch.data())) return false;
      std::copy_n(scratch.data() + region.left, region.width, out);
    }
    // Done after the crop, so only the region's pixels are converted.
    if (cmyk) CmykToBgrx(out, region.width, info.saw_Adobe_marker);
    // Clears the unused fourth byte, which the decoder may have filled, so the pixels match those
    // of the band route.
    for (int x = 0; x < region.width; ++x) out[x] &= 0x00FFFFFFu;
  }
  return true;
}

}  // namespace

// Catches allocation failures from the row buffers here and from the band decode alike.
bool DecodePhotoRegion(std::span<const uint8_t> jpeg, TargetSize target, TargetRegion region, const PixelSink& sink,
                       const PhotoLimits& limits, PhotoThreads threads) {
  try {
    return Decode(jpeg, target, region, sink, limits, threads);
  } catch (const std::bad_alloc&) {
    return false;  // a photo too large for the memory left is no picture either
  }
}

std::optional<Frame> DecodePhoto(std::span<const uint8_t> jpeg, int width, int height, const PhotoLimits& limits,
                                 PhotoThreads threads) {
  if (width <= 0 || height <= 0) return std::nullopt;
  Frame frame(width, height);
  // The sink writes straight into the frame's own pixels, with a stride of one frame width. Since
  // the region is the whole target, a photo decoded at exactly this size needs no scratch row.
  const PixelSink sink{frame.pixels.data(), width, height, size_t(width)};
  if (!DecodePhotoRegion(jpeg, TargetSize{width, height}, TargetRegion{0, 0, width, height}, sink, limits, threads)) {
    return std::nullopt;
  }
  return frame;
}

}  // namespace page_engine
