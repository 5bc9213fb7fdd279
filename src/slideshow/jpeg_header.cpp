#include "slideshow/jpeg_header.h"

#include <csetjmp>
#include <stdexcept>
#include <string>

#include <cstdio>  // jpeglib.h needs FILE
#include <jpeglib.h>

namespace slideshow {
namespace {

// libjpeg reports fatal errors through error_exit; jumping back out of the library (rather than
// throwing through C frames) keeps this safe whatever unwind tables libjpeg was built with.
struct ErrorManager {
  jpeg_error_mgr manager;
  std::jmp_buf recover;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JumpOnError(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->recover, 1);
}

void IgnoreMessage(j_common_ptr, int) {}

// Plain C state only between setjmp and any longjmp, so nothing is skipped by the jump.
bool ReadHeader(std::span<const uint8_t> bytes, JpegSize& size, ErrorManager& errors) {
  jpeg_decompress_struct info{};
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JumpOnError;
  errors.manager.emit_message = IgnoreMessage;
  if (setjmp(errors.recover)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  size = {static_cast<int>(info.image_width), static_cast<int>(info.image_height)};
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

JpegSize ReadJpegSize(std::span<const uint8_t> bytes) {
  if (bytes.empty()) throw std::runtime_error("JPEG error: empty picture data");
  ErrorManager errors{};
  JpegSize size;
  if (!ReadHeader(bytes, size, errors)) throw std::runtime_error(std::string("JPEG error: ") + errors.message);
  return size;
}

}  // namespace slideshow
