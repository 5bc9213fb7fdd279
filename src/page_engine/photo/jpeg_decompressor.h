#pragma once
// The program's one libjpeg decompressor, for every reader of JPEG data: the photo decoder, the
// settings dialog's pictures and the tests' probe.
//
// An error leaves the library by longjmp (see JpegErrorManager) to the setjmp of the member below
// that called into it; those members own nothing with a destructor and read no local after a
// jump, so the jump skips no clean-up. The library's state is released by the destructor on every
// path.
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE
#include <span>

#include <jpeglib.h>

#include "page_engine/photo/jpeg_block_memory.h"
#include "page_engine/photo/jpeg_error_manager.h"

namespace page_engine {

class JpegDecompressor {
 public:
  // What a warning about the data (damage libjpeg steps over, such as a truncated file) does.
  using Warnings = JpegErrorManager::Warnings;
  // Where the whole-image block arrays of a progressive file live.
  enum class Blocks {
    Kept,     // in the memory the process keeps from one decode to the next (JpegBlockMemory)
    Library,  // libjpeg's own, which a compressor can read too (ReadCoefficients for recoding)
  };
  // `maxScans` > 0 ends a decode after that many scans (hostile progressive files carry thousands).
  explicit JpegDecompressor(Warnings warnings, int maxScans = 0, Blocks blocks = Blocks::Kept);
  ~JpegDecompressor();
  JpegDecompressor(const JpegDecompressor&) = delete;
  JpegDecompressor& operator=(const JpegDecompressor&) = delete;

  // Each step is false on an error; ErrorMessage() then says what libjpeg found.
  // Creates the decompressor over `jpeg` (which must outlive it) and reads the header. Once only:
  // a decompressor serves one image.
  bool ReadHeader(std::span<const uint8_t> jpeg);
  // After the output parameters in Info() are set (colour space, scale).
  bool CalculateOutputSize();
  bool Start();
  // Every DCT coefficient of the image, instead of Start and rows (for recoding, with
  // Blocks::Library); null on an error. The arrays live as long as the decompressor.
  jvirt_barray_ptr* ReadCoefficients();
  // Exactly `count` rows of output into `rows`.
  bool ReadRows(JSAMPROW* rows, int count);
  bool Finish();

  jpeg_decompress_struct& Info() { return info_; }
  const jpeg_decompress_struct& Info() const { return info_; }
  const char* ErrorMessage() const { return errors_.message; }
  int WarningCount() const { return errors_.warnings; }

 private:
  struct ScanGuard {
    jpeg_progress_mgr pub;  // first, as above
    int maxScans;
  };

  static void CheckScanCount(j_common_ptr info);

  jpeg_decompress_struct info_{};
  JpegErrorManager errors_{};
  ScanGuard guard_{};
  Blocks blockPlace_;
  JpegBlockMemory blocks_;  // destroyed after the destructor has released the library's state
  bool created_ = false;
};

}  // namespace page_engine
