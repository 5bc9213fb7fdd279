/*
 * Turns JPEG bytes into 32-bit pixels at a requested size, or reports failure without a picture.
 * DecodePhoto wraps a frame in a sink for DecodePhotoRegion, which runs Decode and turns a failed
 * allocation into false. Decode checks the geometry, swaps in a known recoding, reads the header,
 * then sets colour space, scale and memory limit before it starts the decompressor, which needs
 * them by then. Rows then come top to bottom, through JpegRowSource into the resampler or, when
 * the decoded size already matches, straight to the sink.
 */
#include "page_engine/photo/photo_decoder.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <vector>

#include "page_engine/photo/jpeg_decompressor.h"
#include "page_engine/photo/jpeg_recoding.h"
#include "page_engine/photo/photo_resampler.h"

namespace page_engine {
namespace {

// Decodes the next row into `row` (4-byte pixels).
bool ReadRow(JpegDecompressor& d, uint32_t* row) {
  JSAMPROW pointer = reinterpret_cast<JSAMPROW>(row);
  return d.ReadRows(&pointer, 1);
}

// Treats both bytes as fractions of 255 and rounds to nearest: 255 and 255 give 255, 128 and 128
// give 64.
uint8_t MultiplyBytes(unsigned a, unsigned b) { return uint8_t((a * b + 127) / 255); }

// libjpeg hands CMYK (and YCCK converted to CMYK) over as four bytes C, M, Y, K. Files written
// with an Adobe marker (Photoshop, ImageMagick) store the inks inverted.
void CmykToBgrx(uint32_t* row, int width, bool inverted) {
  for (int x = 0; x < width; ++x) {
    const auto* p = reinterpret_cast<const uint8_t*>(row + x);
    // All four bytes are read before row[x] is overwritten, since the conversion works in place.
    unsigned c = p[0], m = p[1], ye = p[2], k = p[3];
    if (!inverted) {
      // From here each value is the light an ink lets through, so multiplying by k darkens:
      // uninverted C = 255, K = 0 becomes c = 0, k = 255, hence red 0.
      c = 255 - c, m = 255 - m, ye = 255 - ye, k = 255 - k;
    }
    row[x] = Rgb(MultiplyBytes(c, k), MultiplyBytes(m, k), MultiplyBytes(ye, k));
  }
}

// Hands the decoder's rows to the resampler one at a time, in the frame's pixel format.
class JpegRowSource : public PhotoRowSource {
 public:
  JpegRowSource(JpegDecompressor& d, bool cmyk) : d_(d), cmyk_(cmyk) {}
  bool NextRow(uint32_t* row) override {
    if (!ReadRow(d_, row)) return false;
    if (cmyk_) CmykToBgrx(row, int(d_.Info().output_width), d_.Info().saw_Adobe_marker);
    return true;
  }

 private:
  // Not owned: the decompressor must already be started and must outlive this source.
  JpegDecompressor& d_;
  bool cmyk_;
};

}  // namespace

bool WithinPhotoLimits(uint64_t width, uint64_t height, const PhotoLimits& limits) {
  // The sides are tested first, so the product, of two values within int range, cannot overflow 64
  // bits.
  return width > 0 && height > 0 && width <= uint64_t(limits.maxSide) && height <= uint64_t(limits.maxSide) &&
         width * height <= limits.maxPixels;
}

std::optional<PhotoSize> ProbeJpegSize(std::span<const uint8_t> jpeg) {
  JpegDecompressor d(JpegDecompressor::Warnings::Fail, PhotoLimits{}.maxScans);
  if (!d.ReadHeader(jpeg)) return std::nullopt;
  return PhotoSize{int(d.Info().image_width), int(d.Info().image_height)};
}

std::optional<DctScale> ChooseDctScale(PhotoSize source, TargetSize target, const PhotoLimits& limits) {
  if (source.width <= 0 || source.height <= 0) return std::nullopt;
  auto decodedAt = [&](int numerator) {
    // libjpeg rounds scaled sizes up.
    return PhotoSize{int((int64_t(source.width) * numerator + 7) / 8),
                     int((int64_t(source.height) * numerator + 7) / 8)};
  };
  static constexpr int kFastNumerators[] = {1, 2, 4, 8};
  size_t choice = std::size(kFastNumerators) - 1;
  for (size_t i = 0; i < std::size(kFastNumerators); ++i) {
    const PhotoSize size = decodedAt(kFastNumerators[i]);
    // The 7/8 test in whole numbers. For 6000 x 4000 drawn at 1600 x 1000, 2/8 gives 1500 x 1000
    // and passes (12000 >= 11200, 8000 >= 7000); at 1920 x 1080 it fails (12000 < 13440) and 4/8
    // is taken.
    if (int64_t(size.width) * 8 >= target.width * 7 && int64_t(size.height) * 8 >= target.height * 7) {
      choice = i;
      break;
    }
  }
  for (;; --choice) {
    const PhotoSize size = decodedAt(kFastNumerators[choice]);
    if (uint64_t(size.width) * uint64_t(size.height) <= limits.maxPixels)
      return DctScale{kFastNumerators[choice], size};
    // Tested before the decrement, because choice is unsigned and would wrap below 0.
    if (choice == 0) return std::nullopt;
  }
}

namespace {

bool Decode(std::span<const uint8_t> jpeg, TargetSize target, TargetRegion region, const PixelSink& sink,
            const PhotoLimits& limits) {
  if (target.width <= 0 || target.height <= 0 || region.width <= 0 || region.height <= 0) return false;
  if (region.left < 0 || region.top < 0 || region.left + region.width > target.width ||
      region.top + region.height > target.height || sink.width != region.width || sink.height != region.height) {
    return false;
  }
  if (target.width > kMaxTargetSide || target.height > kMaxTargetSide) return false;

  // A progressive photo recoded before decodes from its recoding: the same pixels, sooner.
  const std::shared_ptr<const std::vector<uint8_t>> recoded = PhotoRecodings::Find(jpeg);
  // The span now points into the vector `recoded` shares, so `recoded` must live until the last
  // row is read.
  if (recoded) jpeg = *recoded;
  JpegDecompressor d(JpegDecompressor::Warnings::Fail, limits.maxScans);
  if (!d.ReadHeader(jpeg)) return false;
  jpeg_decompress_struct& info = d.Info();
  if (!WithinPhotoLimits(info.image_width, info.image_height, limits)) return false;

  bool cmyk = false;
  switch (info.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
      info.out_color_space = JCS_EXT_BGRX;  // straight into the frame's byte order
      break;
    case JCS_CMYK:
    case JCS_YCCK:
      // libjpeg converts YCCK to CMYK but not to RGB, so CmykToBgrx does the last step.
      info.out_color_space = JCS_CMYK;
      cmyk = true;
      break;
    default:
      return false;
  }
  const PhotoSize source{int(info.image_width), int(info.image_height)};
  const auto scale = ChooseDctScale(source, target, limits);
  if (!scale) return false;
  info.scale_num = static_cast<unsigned>(scale->scaleNumerator);
  info.scale_denom = 8;
  if (!d.CalculateOutputSize()) return false;
  const PhotoSize decoded{int(info.output_width), int(info.output_height)};
  // Rows are written into uint32_t buffers, so anything but four bytes a pixel would misfit them.
  // The pixel limit is checked again on the size the library itself computed.
  if (info.output_components != 4 || uint64_t(decoded.width) * uint64_t(decoded.height) > limits.maxPixels)
    return false;
  // Has to precede Start, where libjpeg allocates its whole-image coefficient buffers.
  info.mem->max_memory_to_use = limits.maxDecoderMemory;

  if (!d.Start()) return false;

  if (decoded.width != target.width || decoded.height != target.height) {
    JpegRowSource rows(d, cmyk);
    return ResamplePhotoRows(rows, decoded, target, region, sink);
  }
  // Already the drawn size: rows above the region are skipped, the region's rows copied, and
  // nothing below it is decoded. Rows as wide as the sink go straight into it.
  const bool direct = region.left == 0 && region.width == decoded.width;
  std::vector<uint32_t> scratch(direct ? 0 : size_t(decoded.width));
  for (int64_t y = 0; y < region.top; ++y) {
    // In the direct case skipped rows land in the sink's first row, which is wide enough and is
    // overwritten by the region's own first row below.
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
    if (cmyk) CmykToBgrx(out, region.width, info.saw_Adobe_marker);
    // libjpeg-turbo leaves the X byte undefined; clearing it matches the 0 the resampler writes.
    for (int x = 0; x < region.width; ++x) out[x] &= 0x00FFFFFFu;
  }
  return true;
}

}  // namespace

bool DecodePhotoRegion(std::span<const uint8_t> jpeg, TargetSize target, TargetRegion region, const PixelSink& sink,
                       const PhotoLimits& limits) {
  try {
    return Decode(jpeg, target, region, sink, limits);
  } catch (const std::bad_alloc&) {
    return false;  // a photo too large for the memory left is no picture either
  }
}

std::optional<Frame> DecodePhoto(std::span<const uint8_t> jpeg, int width, int height, const PhotoLimits& limits) {
  if (width <= 0 || height <= 0) return std::nullopt;
  Frame frame(width, height);
  const PixelSink sink{frame.pixels.data(), width, height, size_t(width)};
  if (!DecodePhotoRegion(jpeg, TargetSize{width, height}, TargetRegion{0, 0, width, height}, sink, limits)) {
    return std::nullopt;
  }
  return frame;
}

}  // namespace page_engine
