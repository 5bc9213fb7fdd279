#include "test_pages.h"

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>

namespace page_engine_test {

namespace {
struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};
}  // namespace

void WriteJpeg(const std::string& path, int width, int height, const PixelSource& pixel) {
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) throw std::runtime_error("cannot create " + path);
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file.get());
  info.image_width = JDIMENSION(width);
  info.image_height = JDIMENSION(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  for (int c = 0; c < 3; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(size_t(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t v = pixel(x, y);
      row[size_t(x) * 3 + 0] = JSAMPLE((v >> 16) & 0xFF);
      row[size_t(x) * 3 + 1] = JSAMPLE((v >> 8) & 0xFF);
      row[size_t(x) * 3 + 2] = JSAMPLE(v & 0xFF);
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
}

PixelSource Quadrants(int width, int height, uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft,
                      uint32_t bottomRight) {
  return [=](int x, int y) {
    const bool right = x >= width / 2, bottom = y >= height / 2;
    return bottom ? (right ? bottomRight : bottomLeft) : (right ? topRight : topLeft);
  };
}

std::string RevealMeta(int transition) {
  return "<meta http-equiv=Page-Exit content=revealTrans(Duration=3,transition=" + std::to_string(transition) + ")>";
}

std::string BlendMeta() { return "<meta http-equiv=Page-Exit content=blendTrans(Duration=3)>"; }

namespace {
const char kBodyStart[] =
    "</head><body oncontextmenu=\"return false;\" "
    "style=\"margin-top:0;margin-left:0;margin-bottom:0;margin-right:0\" bgcolor=\"#000000\">";
}

std::string BlankPageText(const std::string& meta) {
  return "<html><head>" + meta + kBodyStart + "</body></html>";
}

std::string SlidePageText(const std::string& meta, int windowWidth, int windowHeight, const std::string& photoPath,
                          bool fillHeight) {
  return "<html><head>" + meta + kBodyStart +
         "<table cellspacing=\"0\" cellpadding=\"0\" border=\"0\" width=\"" + std::to_string(windowWidth + 1) +
         "\" height=\"" + std::to_string(windowHeight + 1) + "\" style=\"overflow:hidden\"><tr><td width=\"" +
         std::to_string(windowWidth) + "\" height=\"" + std::to_string(windowHeight) +
         "\" style=\"overflow:hidden\"><div align=\"center\" style=\"overflow:hidden\">" + "<img src=\"" + photoPath +
         "\" " + (fillHeight ? "height=\"100%\"" : "width=\"100%\"") + "></div></td></tr></table></body></html>";
}

bool FillsHeight(int windowWidth, int windowHeight, int photoWidth, int photoHeight) {
  const double scaled = std::nearbyint(double(windowHeight) / photoHeight * photoWidth);
  return windowWidth > scaled;
}

PhotoPlace PlacePhoto(int windowWidth, int windowHeight, int photoWidth, int photoHeight) {
  if (FillsHeight(windowWidth, windowHeight, photoWidth, photoHeight)) {
    const int width = int(std::lround(double(photoWidth) * windowHeight / photoHeight));
    return {(windowWidth - width) / 2, 0, width, windowHeight};
  }
  const int height = int(std::lround(double(photoHeight) * windowWidth / photoWidth));
  return {0, (windowHeight - height) / 2, windowWidth, height};
}

void WriteTextFile(const std::string& path, const std::string& text) {
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file || std::fwrite(text.data(), 1, text.size(), file.get()) != text.size()) {
    throw std::runtime_error("cannot write " + path);
  }
}

ScratchFolder::ScratchFolder(const std::string& name) {
  char temp[MAX_PATH + 1] = {};
  if (!GetTempPathA(MAX_PATH, temp)) throw std::runtime_error("no temporary folder");
  folder_ = std::string(temp) + name + "-" + std::to_string(GetCurrentProcessId());
  std::filesystem::create_directories(folder_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;  // a leftover scratch folder harms no test
  std::filesystem::remove_all(folder_, ignored);
}

std::string ScratchFolder::Path(const std::string& file) const { return folder_ + "\\" + file; }

}  // namespace page_engine_test
