#include "config/jpeg_bitmap.h"

#include <string>

#include "page_engine/photo/jpeg_decompressor.h"
#include "ui/dib_section.h"
#include "ui/ui_error.h"

namespace config {

ui::UniqueBitmap DecodeJpegToBitmap(std::span<const uint8_t> bytes) {
  if (bytes.empty()) throw ui::UiError("JPEG error: empty picture data");
  // A picture of the program's own: damage libjpeg steps over is shown as far as it goes.
  page_engine::JpegDecompressor jpeg(page_engine::JpegDecompressor::Warnings::Count);
  auto fail = [&jpeg]() { return ui::UiError(std::string("JPEG error: ") + jpeg.ErrorMessage()); };
  if (!jpeg.ReadHeader(bytes)) throw fail();
  jpeg_decompress_struct& info = jpeg.Info();
  info.out_color_space = JCS_EXT_BGR;  // the byte order of a 24-bit DIB's rows
  if (!jpeg.Start()) throw fail();
  ui::DibSection dib = ui::CreateTopDownDib(int(info.output_width), int(info.output_height), 24);
  if (!dib) {
    throw ui::UiError("JPEG error: no memory for a " + std::to_string(info.output_width) + "x" +
                      std::to_string(info.output_height) + " picture");
  }
  const size_t stride = (static_cast<size_t>(info.output_width) * 3 + 3) & ~size_t{3};
  auto* bits = static_cast<uint8_t*>(dib.bits);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = bits + stride * info.output_scanline;
    if (!jpeg.ReadRows(&row, 1)) throw fail();
  }
  if (!jpeg.Finish()) throw fail();
  return std::move(dib.bitmap);
}

}  // namespace config
