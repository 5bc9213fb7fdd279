#include "ui/jpeg_bitmap.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <string>

#include <jpeglib.h>

#include "ui/ui_error.h"

namespace ui {
namespace {

// libjpeg reports fatal errors through error_exit; jumping back (rather than throwing through the
// library's C frames) is safe whatever unwind tables libjpeg was built with.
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

void IgnoreWarning(j_common_ptr, int) {}

// Lives in memory the jump does not touch, so it is valid after a longjmp.
struct DecodeTarget {
  HBITMAP bitmap = nullptr;
};

// A top-down 24-bit DIB section: its rows are what libjpeg writes with JCS_EXT_BGR.
uint8_t* CreateTargetBitmap(DecodeTarget& target, JDIMENSION width, JDIMENSION height) noexcept {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = static_cast<LONG>(width);
  info.bmiHeader.biHeight = -static_cast<LONG>(height);
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  target.bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  return target.bitmap ? static_cast<uint8_t*>(bits) : nullptr;
}

// Plain C state only between setjmp and any longjmp, so the jump skips no destructor.
bool Decode(std::span<const uint8_t> bytes, DecodeTarget& target, ErrorManager& errors) {
  jpeg_decompress_struct info{};
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JumpOnError;
  errors.manager.emit_message = IgnoreWarning;
  if (setjmp(errors.recover)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&info);
  uint8_t* bits = CreateTargetBitmap(target, info.output_width, info.output_height);
  if (!bits) {
    snprintf(errors.message, sizeof errors.message, "no memory for a %ux%u picture", info.output_width,
             info.output_height);
    jpeg_destroy_decompress(&info);
    return false;
  }
  const size_t stride = (static_cast<size_t>(info.output_width) * 3 + 3) & ~size_t{3};
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = bits + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

UniqueBitmap DecodeJpegToBitmap(std::span<const uint8_t> bytes) {
  if (bytes.empty()) throw UiError("JPEG error: empty picture data");
  ErrorManager errors{};
  DecodeTarget target;
  if (!Decode(bytes, target, errors)) {
    if (target.bitmap) DeleteObject(target.bitmap);
    throw UiError(std::string("JPEG error: ") + errors.message);
  }
  return UniqueBitmap(target.bitmap);
}

}  // namespace ui
