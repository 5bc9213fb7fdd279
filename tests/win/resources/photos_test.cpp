// The nine photographs of the show, read back from the executable's own resources.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "resource_ids.h"
#include "support/resources/jpeg_probe.h"
#include "support/resources/resource_bytes.h"

namespace {

struct PhotoCase {
  int id;
  int width;
  int height;
  bool progressive;
};

// As listed in resources/CREDITS.md.
const PhotoCase kPhotos[] = {
    {110, 1024, 768, false}, {111, 1024, 768, true},  {112, 1024, 768, false},
    {113, 1024, 768, true},  {114, 1024, 768, false}, {115, 1024, 768, true},
    {116, 756, 768, true},   {117, 1024, 768, false}, {118, 36, 28, false},
};

class resources_photos : public testing::TestWithParam<PhotoCase> {};

TEST_P(resources_photos, IsACompleteJpegOfItsStatedSizeAndCoding) {
  const PhotoCase& photo = GetParam();
  auto bytes = ResourceBytes(RT_RCDATA, photo.id);
  ASSERT_GE(bytes.size(), 4u) << "RCDATA " << photo.id << " missing";
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xD8);
  EXPECT_EQ(bytes[bytes.size() - 2], 0xFF);
  EXPECT_EQ(bytes[bytes.size() - 1], 0xD9);

  JpegProbe probe = ProbeJpeg(bytes);
  ASSERT_TRUE(probe.decoded) << probe.error;
  EXPECT_EQ(probe.warnings, 0);
  EXPECT_EQ(probe.width, photo.width);
  EXPECT_EQ(probe.height, photo.height);
  EXPECT_EQ(probe.progressive, photo.progressive);
  EXPECT_EQ(probe.components, 3) << "a colour photograph";
}

// Names the case in test listings.
void PrintTo(const PhotoCase& photo, std::ostream* out) { *out << "rcdata_" << photo.id; }

INSTANTIATE_TEST_SUITE_P(All, resources_photos, testing::ValuesIn(kPhotos));

TEST(resources_photo_set, FillsTheNumbersTheShowWalksAndMixesBothCodings) {
  int progressive = 0, baseline = 0;
  for (int index = 0; index < kPhotoCount; ++index) {
    auto bytes = ResourceBytes(RT_RCDATA, PhotoResourceBase + index);
    ASSERT_FALSE(bytes.empty()) << "photo index " << index;
    JpegProbe probe = ProbeJpeg(bytes);
    ASSERT_TRUE(probe.decoded) << "photo index " << index << ": " << probe.error;
    (probe.progressive ? progressive : baseline)++;
  }
  EXPECT_GE(progressive, 1);
  EXPECT_GE(baseline, 1);
}

// The checks above must be able to fail: a photograph cut short is caught.
TEST(resources_photo_set, ProbeNoticesATruncatedPhotograph) {
  auto bytes = ResourceBytes(RT_RCDATA, PhotoResourceBase);
  ASSERT_FALSE(bytes.empty());
  std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + bytes.size() / 2);
  JpegProbe probe = ProbeJpeg(cut);
  EXPECT_TRUE(!probe.decoded || probe.warnings > 0);
}

}  // namespace
