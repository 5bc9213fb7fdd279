#include "page_engine/photo/jpeg_decompressor.h"

#include <jerror.h>

namespace page_engine {

JpegDecompressor::JpegDecompressor(Warnings warnings, int maxScans, Blocks blocks) : blockPlace_(blocks) {
  info_.err = jpeg_std_error(&errors_.pub);
  errors_.pub.error_exit = ErrorExit;
  errors_.pub.emit_message = EmitMessage;
  errors_.pub.output_message = [](j_common_ptr) {};  // the program writes no console output
  errors_.policy = warnings;
  guard_.pub.progress_monitor = CheckScanCount;
  guard_.maxScans = maxScans;
}

JpegDecompressor::~JpegDecompressor() {
  if (created_) jpeg_destroy_decompress(&info_);
}

void JpegDecompressor::ErrorExit(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  info->err->format_message(info, errors->message);
  std::longjmp(errors->jump, 1);
}

void JpegDecompressor::EmitMessage(j_common_ptr info, int level) {
  if (level >= 0) return;  // trace messages
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  if (errors->policy == Warnings::Count) {
    ++errors->warnings;
    return;
  }
  // Unknown metadata revisions are no damage to the pixels.
  const int code = info->err->msg_code;
  if (code == JWRN_JFIF_MAJOR || code == JWRN_ADOBE_XFORM || code == JWRN_BOGUS_ICC) return;
  ErrorExit(info);
}

void JpegDecompressor::CheckScanCount(j_common_ptr info) {
  if (!info->is_decompressor) return;
  const auto* guard = reinterpret_cast<const ScanGuard*>(info->progress);
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > guard->maxScans) ErrorExit(info);
}

bool JpegDecompressor::ReadHeader(std::span<const uint8_t> jpeg) {
  if (setjmp(errors_.jump)) return false;
  created_ = true;  // destroying a half-created (zeroed) struct is safe, leaking it is not
  jpeg_create_decompress(&info_);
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
