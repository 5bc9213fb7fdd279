#pragma once
// A sequential JPEG whose restart interval is a whole number of MCU rows can be cut at its restart
// markers into slices of rows that decode on their own: a restart resets everything the entropy
// decoder carries from one MCU to the next. Each slice is a JPEG of its own: the file's header
// with the slice's height in the frame header, the data between two restart markers (renumbered
// from RST0, as a decoder expects them), and an end marker. Decoded, its pixels are those rows of
// the whole photo, except where the decoder looks at the rows around them (upsampling chroma).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace page_engine {

class JpegRestartSlices {
 public:
  // Nullopt unless `jpeg` (which must outlive the result) is one sequential Huffman-coded scan of
  // every component, 8-bit, with a restart interval of whole MCU rows and every restart marker in
  // its place, ended by an end-of-image marker. What is not cut takes the whole-file decode, whose
  // errors are its own.
  static std::optional<JpegRestartSlices> Find(std::span<const uint8_t> jpeg);

  // Rows of the photo in one MCU row.
  int McuHeight() const { return mcuHeight_; }
  int McuRows() const { return mcuRows_; }
  // MCU rows in one restart interval: slices start and end at multiples of it (or the last row).
  int RowsPerInterval() const { return rowsPerInterval_; }

  // The JPEG of MCU rows [first, end): `first` a multiple of RowsPerInterval(), `end` one too or
  // McuRows(), first < end.
  std::vector<uint8_t> Slice(int first, int end) const;

 private:
  JpegRestartSlices() = default;

  std::span<const uint8_t> jpeg_;
  size_t heightOffset_ = 0;  // of the frame header's two-byte height
  size_t scanStart_ = 0;     // the first byte of entropy-coded data
  size_t scanEnd_ = 0;       // the end-of-image marker
  int imageHeight_ = 0;
  int mcuHeight_ = 0;
  int mcuRows_ = 0;
  int rowsPerInterval_ = 0;
  std::vector<size_t> markers_;  // of each restart marker's 0xFF, in order
};

}  // namespace page_engine
