// The nine photographs of the show, read back from the executable's own resources.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "resource_ids.h"
#include "slideshow/show/photo_fit.h"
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
    {110, 2560, 1600, false}, {111, 2560, 1600, true}, {112, 3840, 2160, false},
    {113, 2560, 1600, true},  {114, 2560, 1600, false}, {115, 2560, 1600, true},
    {116, 1200, 1600, true},  {117, 3840, 1634, false}, {118, 3088, 2056, true},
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

  // A restart marker after every row of blocks, so that bands of rows decode on their own.
  EXPECT_EQ(probe.restartInterval, probe.mcuColumns) << "one row of MCUs between restart markers";
  EXPECT_GE(probe.restartMarkers, probe.mcuRows - 1);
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

// What a photograph looks like on a 3840 x 2160 screen, fitted by the show's own rule.
struct Fitted {
  bool byHeight;
  double scale;
};
Fitted FitTo4k(int width, int height) {
  const bool byHeight = slideshow::ChooseSizeAttribute(3840, 2160, width, height) == slideshow::SizeAttribute::Height;
  return {byHeight, byHeight ? 2160.0 / height : 3840.0 / width};
}

// The set as a whole: sharp on a 3840 x 2160 screen (enlarged at most 1.35 times by the fit, so no
// picture of the set is a smear), none small, and every path of the show met on common screens:
// both codings, one photograph narrower than 4:3 (fits by height on every landscape screen, suits a
// portrait monitor) and one wider than 16:10.
TEST(resources_photo_set, IsSharpAt4kAndKeepsItsVariety) {
  bool narrowerThan4To3 = false, widerThan16To10 = false;
  for (int index = 0; index < kPhotoCount; ++index) {
    const std::string name = "RCDATA " + std::to_string(PhotoResourceBase + index);
    JpegProbe probe = ProbeJpeg(ResourceBytes(RT_RCDATA, PhotoResourceBase + index));
    ASSERT_TRUE(probe.decoded) << name << ": " << probe.error;
    const Fitted fitted = FitTo4k(probe.width, probe.height);
    // In whole numbers, as 1.35 has no exact binary form: scale <= 135/100.
    const long long fittedLength = fitted.byHeight ? 2160 : 3840, ownLength = fitted.byHeight ? probe.height : probe.width;
    EXPECT_LE(fittedLength * 100, ownLength * 135) << name << " enlarged " << fitted.scale << " times";
    EXPECT_GE(std::max(probe.width, probe.height), 1000) << name;
    narrowerThan4To3 |= probe.width * 3 < probe.height * 4;
    widerThan16To10 |= probe.width * 10 > probe.height * 16;
  }
  EXPECT_TRUE(narrowerThan4To3);
  EXPECT_TRUE(widerThan16To10);
}

// The fit those checks rely on, on shapes a set must not have: a 1024 x 768 photograph fills a
// 3840 x 2160 screen's height at 2.8 times, a 36 x 28 one at 77 times.
TEST(resources_photo_set, FitTo4kIsTheShowsRule) {
  const Fitted old = FitTo4k(1024, 768);
  EXPECT_TRUE(old.byHeight);
  EXPECT_DOUBLE_EQ(old.scale, 2.8125);
  const Fitted tiny = FitTo4k(36, 28);
  EXPECT_TRUE(tiny.byHeight);
  EXPECT_NEAR(tiny.scale, 77.1, 0.1);
  EXPECT_FALSE(FitTo4k(3840, 2160).byHeight) << "an exact fit fills the width";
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
