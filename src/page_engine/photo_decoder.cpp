#include "page_engine/photo_decoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <iterator>
#include <new>
#include <system_error>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

#include "page_engine/photo_resampler.h"

// libjpeg reports errors through a callback that must not return. It leaves by longjmp to the
// setjmp of the function that called into the library. Those functions (the Try... ones below)
// own nothing with a destructor and read no local after a jump, so the jump skips no clean-up;
// everything that needs releasing lives in JpegDecompressor, whose destructor runs on every path.

namespace page_engine {
namespace {

struct ErrorManager {
  jpeg_error_mgr pub;  // first, so libjpeg's pointer to it is a pointer to the whole
  std::jmp_buf jump;
};

struct ScanGuard {
  jpeg_progress_mgr pub;  // first, as above
  int maxScans;
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1); }

// A browser would paint what it could of a damaged photo; we show none, so every sign of
// damage is an error. Unknown metadata revisions are no damage to the pixels.
void EmitMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;  // trace messages
  const int code = cinfo->err->msg_code;
  if (code == JWRN_JFIF_MAJOR || code == JWRN_ADOBE_XFORM || code == JWRN_BOGUS_ICC) return;
  ErrorExit(cinfo);
}

void OutputMessage(j_common_ptr) {}  // the program writes no console output

void CheckScanCount(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  const auto* guard = reinterpret_cast<const ScanGuard*>(cinfo->progress);
  if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > guard->maxScans) ErrorExit(cinfo);
}

class JpegDecompressor {
 public:
  explicit JpegDecompressor(int maxScans) {
    info.err = jpeg_std_error(&error.pub);
    error.pub.error_exit = ErrorExit;
    error.pub.emit_message = EmitMessage;
    error.pub.output_message = OutputMessage;
    guard.pub = {};
    guard.pub.progress_monitor = CheckScanCount;
    guard.maxScans = maxScans;
  }
  ~JpegDecompressor() {
    if (created) jpeg_destroy_decompress(&info);
  }
  JpegDecompressor(const JpegDecompressor&) = delete;
  JpegDecompressor& operator=(const JpegDecompressor&) = delete;

  jpeg_decompress_struct info{};
  ErrorManager error{};
  ScanGuard guard{};
  bool created = false;
};

bool TryReadHeader(JpegDecompressor& d, std::span<const uint8_t> jpeg) {
  if (setjmp(d.error.jump)) return false;
  d.created = true;  // destroying a half-created (zeroed) struct is safe, leaking it is not
  jpeg_create_decompress(&d.info);
  d.info.progress = &d.guard.pub;
  jpeg_mem_src(&d.info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&d.info, TRUE);
  return true;
}

bool TryCalcOutputDimensions(JpegDecompressor& d, int scaleNumerator) {
  if (setjmp(d.error.jump)) return false;
  d.info.scale_num = static_cast<unsigned>(scaleNumerator);
  d.info.scale_denom = 8;
  jpeg_calc_output_dimensions(&d.info);
  return true;
}

bool TryStartDecompress(JpegDecompressor& d) {
  if (setjmp(d.error.jump)) return false;
  jpeg_start_decompress(&d.info);
  return true;
}

// Decodes the next `count` rows into `rows` (one 4-byte pixel each, `stride` pixels apart).
bool TryReadRows(JpegDecompressor& d, uint32_t* rows, size_t stride, int count) {
  if (setjmp(d.error.jump)) return false;
  JSAMPROW pointers[16];
  int done = 0;
  while (done < count) {
    const int batch = std::min(count - done, 16);
    for (int i = 0; i < batch; ++i) pointers[i] = reinterpret_cast<JSAMPROW>(rows + size_t(done + i) * stride);
    const JDIMENSION got = jpeg_read_scanlines(&d.info, pointers, JDIMENSION(batch));
    if (got == 0) return false;  // cannot happen with a memory source
    done += int(got);
  }
  return true;
}

uint8_t MultiplyBytes(unsigned a, unsigned b) { return uint8_t((a * b + 127) / 255); }

// libjpeg hands CMYK (and YCCK converted to CMYK) over as four bytes C, M, Y, K. Files written
// with an Adobe marker (Photoshop, ImageMagick) store the inks inverted.
void CmykToBgrx(uint32_t* rows, size_t stride, int width, int height, bool inverted) {
  for (int y = 0; y < height; ++y) {
    uint32_t* row = rows + size_t(y) * stride;
    for (int x = 0; x < width; ++x) {
      const auto* p = reinterpret_cast<const uint8_t*>(row + x);
      unsigned c = p[0], m = p[1], ye = p[2], k = p[3];
      if (!inverted) {
        c = 255 - c, m = 255 - m, ye = 255 - ye, k = 255 - k;
      }
      row[x] = Rgb(MultiplyBytes(c, k), MultiplyBytes(m, k), MultiplyBytes(ye, k));
    }
  }
}

bool WithinLimits(uint64_t width, uint64_t height, const PhotoLimits& limits) {
  return width > 0 && height > 0 && width <= uint64_t(limits.maxSide) && height <= uint64_t(limits.maxSide) &&
         width * height <= limits.maxPixels;
}

// Hands the decoder's rows to the resampler one at a time, in the frame's pixel format.
class JpegRowSource : public PhotoRowSource {
 public:
  JpegRowSource(JpegDecompressor& d, bool cmyk) : d_(d), cmyk_(cmyk) {}
  bool NextRow(uint32_t* row) override {
    if (!TryReadRows(d_, row, 0, 1)) return false;
    if (cmyk_) CmykToBgrx(row, 0, int(d_.info.output_width), 1, d_.info.saw_Adobe_marker);
    return true;
  }

 private:
  JpegDecompressor& d_;
  bool cmyk_;
};

}  // namespace

std::optional<PhotoSize> ProbeJpegSize(std::span<const uint8_t> jpeg) {
  JpegDecompressor d(PhotoLimits{}.maxScans);
  if (!TryReadHeader(d, jpeg)) return std::nullopt;
  return PhotoSize{int(d.info.image_width), int(d.info.image_height)};
}

std::optional<DctScale> ChooseDctScale(PhotoSize source, TargetSize target, const PhotoLimits& limits) {
  if (source.width <= 0 || source.height <= 0) return std::nullopt;
  auto decodedAt = [&](int numerator) {
    // libjpeg rounds scaled sizes up.
    return PhotoSize{int((int64_t(source.width) * numerator + 7) / 8), int((int64_t(source.height) * numerator + 7) / 8)};
  };
  static constexpr int kFastNumerators[] = {1, 2, 4, 8};
  size_t choice = std::size(kFastNumerators) - 1;
  for (size_t i = 0; i < std::size(kFastNumerators); ++i) {
    const PhotoSize size = decodedAt(kFastNumerators[i]);
    if (int64_t(size.width) * 8 >= target.width * 7 && int64_t(size.height) * 8 >= target.height * 7) {
      choice = i;
      break;
    }
  }
  for (;; --choice) {
    const PhotoSize size = decodedAt(kFastNumerators[choice]);
    if (uint64_t(size.width) * uint64_t(size.height) <= limits.maxPixels) return DctScale{kFastNumerators[choice], size};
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

  JpegDecompressor d(limits.maxScans);
  if (!TryReadHeader(d, jpeg)) return false;
  if (!WithinLimits(d.info.image_width, d.info.image_height, limits)) return false;

  bool cmyk = false;
  switch (d.info.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
      d.info.out_color_space = JCS_EXT_BGRX;  // straight into the frame's byte order
      break;
    case JCS_CMYK:
    case JCS_YCCK:
      d.info.out_color_space = JCS_CMYK;
      cmyk = true;
      break;
    default:
      return false;
  }
  const PhotoSize source{int(d.info.image_width), int(d.info.image_height)};
  const auto scale = ChooseDctScale(source, target, limits);
  if (!scale || !TryCalcOutputDimensions(d, scale->scaleNumerator)) return false;
  const PhotoSize decoded{int(d.info.output_width), int(d.info.output_height)};
  if (d.info.output_components != 4 || uint64_t(decoded.width) * uint64_t(decoded.height) > limits.maxPixels) return false;
  d.info.mem->max_memory_to_use = limits.maxDecoderMemory;

  if (!TryStartDecompress(d)) return false;

  if (decoded.width != target.width || decoded.height != target.height) {
    JpegRowSource rows(d, cmyk);
    return ResamplePhotoRows(rows, decoded, target, region, sink);
  }
  // Already the drawn size: rows above the region are skipped, the region's rows copied, and
  // nothing below it is decoded. Rows as wide as the sink go straight into it.
  const bool direct = region.left == 0 && region.width == decoded.width;
  std::vector<uint32_t> scratch(direct ? 0 : size_t(decoded.width));
  for (int64_t y = 0; y < region.top; ++y) {
    if (!TryReadRows(d, scratch.empty() ? sink.pixels : scratch.data(), 0, 1)) return false;
  }
  for (int y = 0; y < region.height; ++y) {
    uint32_t* out = sink.Row(y);
    if (direct) {
      if (!TryReadRows(d, out, 0, 1)) return false;
    } else {
      if (!TryReadRows(d, scratch.data(), 0, 1)) return false;
      std::copy_n(scratch.data() + region.left, region.width, out);
    }
    if (cmyk) CmykToBgrx(out, 0, region.width, 1, d.info.saw_Adobe_marker);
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
