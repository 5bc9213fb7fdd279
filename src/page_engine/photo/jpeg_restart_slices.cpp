/*
 * Cuts a sequential Huffman JPEG at its restart markers into smaller JPEGs that decode on their
 * own. Find walks the header segments, then scans the entropy-coded data once, recording where
 * each restart marker and the end of the scan lie; it gives nothing unless the intervals are whole
 * MCU rows and the markers run in order. Slice relies on those checks without repeating them, and
 * joins a copy of the header, given a new height, to a run of intervals.
 */
#include "page_engine/photo/jpeg_restart_slices.h"

#include <algorithm>
#include <cstring>

namespace page_engine {
namespace {

constexpr uint8_t kMarker = 0xFF;
constexpr uint8_t kFirstRestart = 0xD0, kLastRestart = 0xD7;
constexpr uint8_t kStartOfImage = 0xD8, kEndOfImage = 0xD9;
constexpr uint8_t kStartOfScan = 0xDA, kRestartInterval = 0xDD;
constexpr uint8_t kBaseline = 0xC0, kExtended = 0xC1;

int Word(std::span<const uint8_t> bytes, size_t at) { return bytes[at] << 8 | bytes[at + 1]; }

// Frame headers of the kinds not cut: progressive, lossless, hierarchical, arithmetic-coded.
bool OtherFrameKind(uint8_t marker) {
  // 0xC4, 0xC8 and 0xCC lie in this range without starting a frame; 0xC4 brings the Huffman
  // tables, so refusing it would turn away ordinary files.
  return marker >= 0xC2 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

struct Header {
  size_t heightOffset = 0;
  size_t scanStart = 0;
  int precision = 0;
  int width = 0;
  int height = 0;
  int components = 0;
  int maxH = 0, maxV = 0;
  bool sampledAtOne = true;  // every component's factors are 1 x 1
  int scanComponents = 0;
  int restartInterval = 0;
};

// The markers up to the first scan's data; nullopt for anything but one frame header of a
// sequential Huffman kind and a scan after it.
std::optional<Header> ReadHeader(std::span<const uint8_t> jpeg) {
  if (jpeg.size() < 4 || jpeg[0] != kMarker || jpeg[1] != kStartOfImage) return std::nullopt;
  Header header;
  bool frame = false;
  size_t at = 2;
  for (;;) {
    if (at + 4 > jpeg.size() || jpeg[at] != kMarker) return std::nullopt;
    while (at + 4 <= jpeg.size() && jpeg[at + 1] == kMarker) ++at;  // fill bytes
    if (at + 4 > jpeg.size()) return std::nullopt;
    const uint8_t marker = jpeg[at + 1];
    // These markers have no length field, so the step to the next segment could not be worked out
    // from them.
    if (marker == 0x01 || (marker >= kFirstRestart && marker <= kEndOfImage)) return std::nullopt;
    const size_t segment = at + 2;
    const size_t length = size_t(Word(jpeg, segment));
    if (length < 2 || segment + length > jpeg.size()) return std::nullopt;
    if (OtherFrameKind(marker)) return std::nullopt;
    if (marker == kBaseline || marker == kExtended) {
      if (frame || length < 8) return std::nullopt;
      frame = true;
      header.precision = jpeg[segment + 2];
      header.heightOffset = segment + 3;
      header.height = Word(jpeg, segment + 3);
      header.width = Word(jpeg, segment + 5);
      header.components = jpeg[segment + 7];
      if (header.components < 1 || length != 8 + 3 * size_t(header.components)) return std::nullopt;
      for (int c = 0; c < header.components; ++c) {
        const uint8_t factors = jpeg[segment + 9 + 3 * size_t(c)];
        const int h = factors >> 4, v = factors & 15;
        if (h < 1 || h > 4 || v < 1 || v > 4) return std::nullopt;
        header.maxH = std::max(header.maxH, h);
        header.maxV = std::max(header.maxV, v);
        header.sampledAtOne = header.sampledAtOne && h == 1 && v == 1;
      }
    } else if (marker == kRestartInterval) {
      if (length != 4) return std::nullopt;
      header.restartInterval = Word(jpeg, segment + 2);
    } else if (marker == kStartOfScan) {
      if (!frame || length < 3) return std::nullopt;
      header.scanComponents = jpeg[segment + 2];
      header.scanStart = segment + length;
      return header;
    }
    at = segment + length;
  }
}

}  // namespace

std::optional<JpegRestartSlices> JpegRestartSlices::Find(std::span<const uint8_t> jpeg) {
  const std::optional<Header> header = ReadHeader(jpeg);
  if (!header || header->precision != 8 || header->width <= 0 || header->height <= 0) return std::nullopt;
  if (header->scanComponents != header->components || header->restartInterval <= 0) return std::nullopt;
  // A scan of one component has an MCU of one block; libjpeg's rows of MCUs are then block rows
  // only when the component is not sampled down against itself.
  if (header->components == 1 && !header->sampledAtOne) return std::nullopt;
  const int mcuWidth = header->components == 1 ? 8 : 8 * header->maxH;
  const int mcuHeight = header->components == 1 ? 8 : 8 * header->maxV;
  const int mcusPerRow = (header->width + mcuWidth - 1) / mcuWidth;
  // Cuts fall only between whole MCU rows. At 2 x 2 sampling a width of 1024 gives 64 MCUs a row:
  // an interval of 128 is two rows, one of 100 is refused.
  if (header->restartInterval % mcusPerRow != 0) return std::nullopt;

  JpegRestartSlices slices;
  slices.jpeg_ = jpeg;
  slices.heightOffset_ = header->heightOffset;
  slices.scanStart_ = header->scanStart;
  slices.imageHeight_ = header->height;
  slices.mcuHeight_ = mcuHeight;
  slices.mcuRows_ = (header->height + mcuHeight - 1) / mcuHeight;
  slices.rowsPerInterval_ = header->restartInterval / mcusPerRow;
  // Rounded up, as the last interval may be short. The height is above 0, so this is at least 1
  // and the reserve below cannot wrap.
  const size_t intervals = size_t((slices.mcuRows_ + slices.rowsPerInterval_ - 1) / slices.rowsPerInterval_);
  slices.markers_.reserve(intervals - 1);

  // The entropy-coded data holds 0xFF only stuffed (0xFF 0x00) or as a marker, after any number
  // of fill bytes 0xFF. Each restart marker must be the next in turn; the scan must end the image.
  size_t at = slices.scanStart_;
  for (;;) {
    const void* found = std::memchr(jpeg.data() + at, kMarker, jpeg.size() - at);
    if (!found) return std::nullopt;  // truncated
    size_t code = size_t(static_cast<const uint8_t*>(found) - jpeg.data()) + 1;
    while (code < jpeg.size() && jpeg[code] == kMarker) ++code;
    if (code >= jpeg.size()) return std::nullopt;
    const uint8_t marker = jpeg[code];
    at = code + 1;
    if (marker == 0x00) continue;
    if (marker >= kFirstRestart && marker <= kLastRestart) {
      if (slices.markers_.size() + 1 >= intervals) return std::nullopt;  // more intervals than rows
      // The codes cycle through eight values: the ninth marker is 0xD0 again.
      if (marker != kFirstRestart + (slices.markers_.size() & 7)) return std::nullopt;
      // The 0xFF right before the code: fill bytes stay with the data ahead of it, and the next
      // interval starts exactly 2 bytes on.
      slices.markers_.push_back(code - 1);
      continue;
    }
    if (marker != kEndOfImage || slices.markers_.size() + 1 != intervals) return std::nullopt;
    slices.scanEnd_ = code - 1;
    return slices;
  }
}

// Takes the MCU rows from first up to, but not including, end. first has to lie on an interval
// boundary: the data start is rounded down to one, while the height counts from first itself.
std::vector<uint8_t> JpegRestartSlices::Slice(int first, int end) const {
  const size_t firstInterval = size_t(first / rowsPerInterval_);
  const size_t endInterval = size_t((end + rowsPerInterval_ - 1) / rowsPerInterval_);
  const size_t dataStart = firstInterval == 0 ? scanStart_ : markers_[firstInterval - 1] + 2;
  // There is one marker fewer than there are intervals, so the last interval runs to the scan's
  // end; any other stops before its closing marker.
  const size_t dataEnd = endInterval > markers_.size() ? scanEnd_ : markers_[endInterval - 1];
  // The last MCU row may reach past the picture: with 16-line rows and a height of 760, rows 40 to
  // 48 give 760 - 640 = 120 lines.
  const int height = std::min(end * mcuHeight_, imageHeight_) - first * mcuHeight_;

  std::vector<uint8_t> slice;
  slice.reserve(scanStart_ + (dataEnd - dataStart) + 2);
  slice.insert(slice.end(), jpeg_.begin(), jpeg_.begin() + std::ptrdiff_t(scanStart_));
  slice[heightOffset_] = uint8_t(height >> 8);
  slice[heightOffset_ + 1] = uint8_t(height);
  slice.insert(slice.end(), jpeg_.begin() + std::ptrdiff_t(dataStart), jpeg_.begin() + std::ptrdiff_t(dataEnd));
  for (size_t m = firstInterval; m + 1 < endInterval; ++m) {
    // A decoder expects the numbering to begin at 0xD0: in a slice from interval 10, the marker
    // after that interval, 0xD2 in the source, becomes 0xD0.
    slice[scanStart_ + (markers_[m] - dataStart) + 1] = uint8_t(kFirstRestart + ((m - firstInterval) & 7));
  }
  slice.push_back(kMarker);
  slice.push_back(kEndOfImage);
  return slice;
}

}  // namespace page_engine
