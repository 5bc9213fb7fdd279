// The settings dialog moved to monitors of other DPI (WM_DPICHANGED): the client area, every
// control's place, the fonts and the pictures scale by dpi/96, and at 96 the stored layout is back
// exactly, pixel for pixel.
#include <gtest/gtest.h>

#include <map>

#include "config/program_icon.h"
#include "support/config/config_test_support.h"

namespace {

using config::ControlId;
using config_test::DialogUnderTest;
using config_test::RegistrySandbox;
using config_test::ShownIconWidth;

struct Snapshot {
  SIZE client{};
  std::map<int, RECT> places;  // control number -> place in its parent
  LONG fontHeight = 0;
  SIZE infoPicture{};
  SIZE aboutPicture{};
};

RECT PlaceOf(HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

SIZE PictureSize(HWND control) {
  auto bitmap = reinterpret_cast<HBITMAP>(SendMessageA(control, STM_GETIMAGE, IMAGE_BITMAP, 0));
  BITMAP description{};
  if (!bitmap || !GetObjectA(bitmap, sizeof description, &description)) return {};
  return {description.bmWidth, description.bmHeight};
}

Snapshot Take(DialogUnderTest& under) {
  Snapshot snapshot;
  RECT client{};
  GetClientRect(under.dialog().Handle(), &client);
  snapshot.client = {client.right, client.bottom};
  for (int number = config::kFirstControlNumber; number < config::kFirstControlNumber + config::kControlCount;
       ++number) {
    if (HWND control = under.control(static_cast<ControlId>(number))) snapshot.places[number] = PlaceOf(control);
  }
  auto font = reinterpret_cast<HFONT>(SendMessageA(under.control(ControlId::Button9), WM_GETFONT, 0, 0));
  LOGFONTA description{};
  if (font && GetObjectA(font, sizeof description, &description)) snapshot.fontHeight = description.lfHeight;
  snapshot.infoPicture = PictureSize(under.control(ControlId::Image1));
  snapshot.aboutPicture = PictureSize(under.control(ControlId::Image10));
  return snapshot;
}

void MoveToDpi(DialogUnderTest& under, int dpi) {
  RECT window{};
  GetWindowRect(under.dialog().Handle(), &window);
  SendMessageA(under.dialog().Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&window));
}

int Scaled(int length, int dpi) { return MulDiv(length, dpi, 96); }

class DpiTest : public testing::Test {
 protected:
  RegistrySandbox sandbox_;
};

TEST_F(DpiTest, EverythingScalesForAnotherMonitorAndComesBackExactlyAt96) {
  DialogUnderTest under;
  MoveToDpi(under, 96);  // the system's DPI in this test session
  const Snapshot stored = Take(under);
  ASSERT_EQ(stored.client.cx, 513);
  ASSERT_EQ(stored.client.cy, 401);
  ASSERT_EQ(stored.fontHeight, -11);

  struct Case {
    int dpi;
    SIZE client;
    LONG fontHeight;
  };
  for (const Case& c : {Case{144, {770, 602}, -17}, Case{192, {1026, 802}, -22}, Case{120, {641, 501}, -14}}) {
    MoveToDpi(under, c.dpi);
    const Snapshot scaled = Take(under);
    EXPECT_EQ(scaled.client.cx, c.client.cx) << c.dpi;
    EXPECT_EQ(scaled.client.cy, c.client.cy) << c.dpi;
    EXPECT_EQ(scaled.fontHeight, c.fontHeight) << c.dpi;
    EXPECT_EQ(scaled.infoPicture.cx, Scaled(stored.infoPicture.cx, c.dpi)) << c.dpi;
    EXPECT_EQ(scaled.infoPicture.cy, Scaled(stored.infoPicture.cy, c.dpi)) << c.dpi;
    EXPECT_EQ(scaled.aboutPicture.cx, Scaled(stored.aboutPicture.cx, c.dpi)) << c.dpi;
    for (const auto& [number, place] : stored.places) {
      const auto id = static_cast<ControlId>(number);
      // Pages take their tab control's page area, the link texts their line of the About text.
      if ((id >= ControlId::t1 && id <= ControlId::t4) || id == ControlId::StaticText1 ||
          id == ControlId::StaticText5) {
        continue;
      }
      const RECT& now = scaled.places.at(number);
      EXPECT_EQ(now.left, Scaled(place.left, c.dpi)) << config::ControlName(number) << " at " << c.dpi;
      EXPECT_EQ(now.top, Scaled(place.top, c.dpi)) << config::ControlName(number) << " at " << c.dpi;
      if (id != ControlId::comboEffekt) {  // its window is as high as its dropped list
        EXPECT_EQ(now.right, Scaled(place.right, c.dpi)) << config::ControlName(number) << " at " << c.dpi;
        EXPECT_EQ(now.bottom, Scaled(place.bottom, c.dpi)) << config::ControlName(number) << " at " << c.dpi;
      }
    }
  }

  MoveToDpi(under, 96);
  const Snapshot back = Take(under);
  EXPECT_EQ(back.client.cx, stored.client.cx);
  EXPECT_EQ(back.client.cy, stored.client.cy);
  EXPECT_EQ(back.fontHeight, stored.fontHeight);
  EXPECT_EQ(back.infoPicture.cx, stored.infoPicture.cx);
  for (const auto& [number, place] : stored.places) {
    const RECT& now = back.places.at(number);
    EXPECT_TRUE(EqualRect(&now, &place)) << config::ControlName(number);
  }
}

// The dialog's icons follow its DPI: the big one (Alt+Tab) and the small one (caption, task bar)
// at the system's icon sizes for that DPI, each the icon's own image of that size.
TEST_F(DpiTest, TheIconsTakeTheSizesOfTheDialogsDpi) {
  DialogUnderTest under;
  for (int dpi : {96, 120, 144, 192, 96}) {
    MoveToDpi(under, dpi);
    const SIZE big = config::IconSizeForDpi(true, dpi), small = config::IconSizeForDpi(false, dpi);
    EXPECT_EQ(big.cx, Scaled(32, dpi)) << dpi;
    EXPECT_EQ(small.cx, Scaled(16, dpi)) << dpi;
    EXPECT_EQ(ShownIconWidth(under.dialog().Handle(), ICON_BIG), big.cx) << dpi;
    EXPECT_EQ(ShownIconWidth(under.dialog().Handle(), ICON_SMALL), small.cx) << dpi;
  }
}

}  // namespace
