// The settings dialog's pictures: info picture, Links and Tips backgrounds, About bitmap.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "resource_ids.h"
#include "support/resources/jpeg_probe.h"
#include "support/resources/resource_bytes.h"

namespace {

struct PictureCase {
  const char* name;
  int id;
  int width;
  int height;
};

const PictureCase kPictures[] = {
    {"info", IDR_INFO_PICTURE, 445, 241},
    {"links", IDR_LINKS_BACKGROUND, 486, 313},
    {"tips", IDR_TIPS_BACKGROUND, 486, 313},
};

class resources_dialog_jpeg : public testing::TestWithParam<PictureCase> {};

TEST_P(resources_dialog_jpeg, DecodesCleanlyAtItsControlSize) {
  const PictureCase& picture = GetParam();
  auto bytes = ResourceBytes(RT_RCDATA, picture.id);
  ASSERT_FALSE(bytes.empty()) << "RCDATA " << picture.id << " missing";
  JpegProbe probe = ProbeJpeg(bytes);
  ASSERT_TRUE(probe.decoded) << probe.error;
  EXPECT_EQ(probe.warnings, 0);
  EXPECT_EQ(probe.width, picture.width);
  EXPECT_EQ(probe.height, picture.height);
  EXPECT_EQ(probe.components, 3) << "shown as 24-bit colour, not greyscale";
}

// Names the case in test listings.
void PrintTo(const PictureCase& picture, std::ostream* out) { *out << picture.name; }

INSTANTIATE_TEST_SUITE_P(All, resources_dialog_jpeg, testing::ValuesIn(kPictures));

// A clickable area of the Links or Tips page, in page coordinates as the dialog places it.
struct AreaCase {
  const char* name;
  int picture_id;
  int left, top, width, height;
};

// The background picture sits at 4,8 on its page.
constexpr int kPictureLeft = 4;
constexpr int kPictureTop = 8;

const AreaCase kAreas[] = {
    {"Image3_site_B", IDR_LINKS_BACKGROUND, 8, 16, 289, 65},
    {"Image4_site_A", IDR_LINKS_BACKGROUND, 8, 80, 289, 65},
    {"Image5_site_C", IDR_LINKS_BACKGROUND, 8, 144, 289, 65},
    {"Image6_site_D", IDR_LINKS_BACKGROUND, 8, 208, 289, 65},
    {"Image7_site_B_wallpapers", IDR_LINKS_BACKGROUND, 8, 272, 289, 22},
    {"Image8_site_B_calendars", IDR_LINKS_BACKGROUND, 8, 294, 289, 22},
    {"Image9_site_C", IDR_LINKS_BACKGROUND, 296, 16, 193, 305},
    {"Image13_tidepool", IDR_TIPS_BACKGROUND, 16, 14, 465, 137},
    {"Image12_autumn", IDR_TIPS_BACKGROUND, 16, 176, 217, 137},
    {"Image11_winter", IDR_TIPS_BACKGROUND, 256, 176, 225, 137},
};

// The page colour the cards stand on (#f0f0f0), give or take what JPEG coding does to it.
bool IsPageColour(std::uint32_t rgb) {
  for (int shift : {16, 8, 0}) {
    if (std::abs(static_cast<int>((rgb >> shift) & 0xFF) - 0xF0) > 24) return false;
  }
  return true;
}

class resources_link_area : public testing::TestWithParam<AreaCase> {};

// Each area shows one drawn card: the card fills the area but for a thin margin of page colour,
// so a click lands on the card the user aims at, never on its neighbour.
TEST_P(resources_link_area, HoldsOneCardInsideItsEdges) {
  const AreaCase& area = GetParam();
  JpegProbe picture = ProbeJpeg(ResourceBytes(RT_RCDATA, area.picture_id));
  ASSERT_TRUE(picture.decoded) << picture.error;
  const int left = area.left - kPictureLeft, top = area.top - kPictureTop;
  const int right = left + area.width - 1, bottom = top + area.height - 1;
  ASSERT_GE(left, 0);
  ASSERT_GE(top, 0);
  ASSERT_LT(right, picture.width);
  ASSERT_LT(bottom, picture.height);

  int edge = 0, edge_page = 0;
  for (int x = left; x <= right; ++x) {
    for (int y : {top, bottom}) edge++, edge_page += IsPageColour(picture.Pixel(x, y));
  }
  for (int y = top + 1; y < bottom; ++y) {
    for (int x : {left, right}) edge++, edge_page += IsPageColour(picture.Pixel(x, y));
  }
  EXPECT_GE(edge_page * 100, edge * 95) << "the area's edge should be the margin around its card";

  int inner = 0, inner_page = 0;
  for (int y = top + 4; y <= bottom - 4; ++y) {
    for (int x = left + 4; x <= right - 4; ++x) inner++, inner_page += IsPageColour(picture.Pixel(x, y));
  }
  // Photographs have a few light patches of their own (clouds, highlights).
  EXPECT_LE(inner_page * 100, inner * 10) << "the area's inside should be its card";
}

void PrintTo(const AreaCase& area, std::ostream* out) { *out << area.name; }

INSTANTIATE_TEST_SUITE_P(All, resources_link_area, testing::ValuesIn(kAreas));

TEST(resources_about_bitmap, IsA100By100BitmapOf16ColoursUncompressed) {
  auto bytes = ResourceBytes(RT_BITMAP, IDB_ABOUT_PICTURE);
  ASSERT_GE(bytes.size(), sizeof(BITMAPINFOHEADER));
  BITMAPINFOHEADER header;
  std::memcpy(&header, bytes.data(), sizeof header);
  EXPECT_EQ(header.biSize, sizeof(BITMAPINFOHEADER));
  EXPECT_EQ(header.biWidth, 100);
  EXPECT_EQ(std::abs(header.biHeight), 100);
  EXPECT_EQ(header.biBitCount, 4);
  EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB));
  EXPECT_LE(header.biClrUsed, 16u);
  // Header, 16 palette entries, 100 rows of 50 bytes padded to 52.
  EXPECT_EQ(bytes.size(), sizeof header + 16 * sizeof(RGBQUAD) + 100 * 52);

  HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_ABOUT_PICTURE),
                                                   IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  ASSERT_NE(bitmap, nullptr);
  DIBSECTION dib{};
  EXPECT_EQ(GetObjectA(bitmap, sizeof dib, &dib), static_cast<int>(sizeof dib));
  EXPECT_EQ(dib.dsBm.bmWidth, 100);
  EXPECT_EQ(dib.dsBm.bmHeight, 100);
  EXPECT_EQ(dib.dsBm.bmBitsPixel, 4);
  DeleteObject(bitmap);
}

}  // namespace
