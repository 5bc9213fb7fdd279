/*
 * Runs libjpeg one step per member, each setting its own jump target first, so that an error
 * inside the library comes back as false or null. ReadHeader creates the state the other steps
 * use; after it come either Start, ReadRows and Finish, or ReadCoefficients.
 */
#include "page_engine/photo/jpeg_decompressor.h"

namespace page_engine {

JpegDecompressor::JpegDecompressor(Warnings warnings, int maxScans, Blocks blocks) : blockPlace_(blocks) {
  info_.err = errors_.Install(warnings);
  guard_.pub.progress_monitor = CheckScanCount;
  guard_.maxScans = maxScans;
}

JpegDecompressor::~JpegDecompressor() {
  if (created_) jpeg_destroy_decompress(&info_);
}

void JpegDecompressor::CheckScanCount(j_common_ptr info) {
  if (!info->is_decompressor) return;
  const auto* guard = reinterpret_cast<const ScanGuard*>(info->progress);
  // With maxScans 10 the decode ends once scan 11 is seen; ErrorExit jumps back to whichever
  // member is running.
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > guard->maxScans) JpegErrorManager::ErrorExit(info);
}

bool JpegDecompressor::ReadHeader(std::span<const uint8_t> jpeg) {
  if (setjmp(errors_.jump)) return false;
  created_ = true;  // destroying a half-created (zeroed) struct is safe, leaking it is not
  jpeg_create_decompress(&info_);
  // Creating the decompressor zeroes the struct apart from err and client_data, so the memory
  // hooks and the progress pointer have to be set after it.
  if (blockPlace_ == Blocks::Kept) blocks_.Install(&info_);
  if (guard_.maxScans > 0) info_.progress = &guard_.pub;
  jpeg_mem_src(&info_, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&info_, TRUE);
  return true;
}

bool JpegDecompressor::CalculateOutputSize() {
  if (setjmp(errors_.jump)) return false;
  jpeg_calc_output_dimensions(&info_);
  return true;
}

bool JpegDecompressor::Start() {
  if (setjmp(errors_.jump)) return false;
  jpeg_start_decompress(&info_);
  return true;
}

jvirt_barray_ptr* JpegDecompressor::ReadCoefficients() {
  if (setjmp(errors_.jump)) return nullptr;
  return jpeg_read_coefficients(&info_);
}

bool JpegDecompressor::ReadRows(JSAMPROW* rows, int count) {
  if (setjmp(errors_.jump)) return false;
  for (int done = 0; done < count;) {
    // The library may return fewer rows than asked: 2 of 8 leaves 6 for the next pass, from rows +
    // 2.
    const JDIMENSION got = jpeg_read_scanlines(&info_, rows + done, JDIMENSION(count - done));
    if (got == 0) return false;  // cannot happen with a memory source
    done += int(got);
  }
  return true;
}

bool JpegDecompressor::Finish() {
  if (setjmp(errors_.jump)) return false;
  jpeg_finish_decompress(&info_);
  return true;
}

}  // namespace page_engine
