// The run's guard against the real registry and file system: a run that began and is never ended
// still gives the user's settings back, deletes its files and removes its record when the guard goes.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "settings/settings_key.h"
#include "slideshow/run_guard/run_record.h"
#include "slideshow/run_guard/win/environment_guard.h"
#include "slideshow/run_guard/win/run_guard.h"
#include "slideshow/run_guard/win/temp_file_name.h"
#include "support/registry_snapshot.h"
#include "ui/file_stream.h"

using namespace test_support;

namespace {

// Each test runs a guard in an inner block, so its destructor has finished by the checks that
// follow the block. Both seed the navigation sound and the page transitions with known values
// first. The first test leaves the block without End and expects the seeded values back; the
// second calls End, changes both values again and expects those later changes to survive.
bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

TEST(RunGuard, AGuardThatBeganGivesEverythingBackWhenItGoesWithoutAnEnd) {
  // The variable stays unexpanded on purpose: a restore that wrote back the expanded path would
  // fail the comparison after the block.
  const RawValue sound = StringValue("%SystemRoot%\\Media\\click.wav", REG_EXPAND_SZ);
  WriteRaw(slideshow::kNavigationSoundKeyPath, "", sound);
  WriteRaw(slideshow::kPageTransitionsKeyPath, slideshow::kPageTransitionsValueName, DwordValue(0));
  const std::string page = slideshow::MakeTempFileName("htm");
  std::string record;
  {
    slideshow::RunGuard guard;
    // Taken while the guard lives, because the record is looked up again after the guard has gone.
    record = guard.Keeper().ValueName();
    guard.Begin();
    guard.NoteTempFile("htm", page);
    // MakeTempFileName leaves no file behind, so without this write the later check that the page
    // is gone would prove nothing.
    ui::SaveBytesToFile(page, std::vector<uint8_t>{'<'});
    EXPECT_EQ(ReadRaw(slideshow::kNavigationSoundKeyPath, ""),
              StringValue("%SystemRoot%\\Media\\click.wav" + std::string(slideshow::kSilencingMarker), REG_EXPAND_SZ));
    EXPECT_EQ(ReadRaw(slideshow::kPageTransitionsKeyPath, slideshow::kPageTransitionsValueName), DwordValue(1));
    // Transitions were seeded with 0 and the sound was muted, so both flags are true; only an htm
    // file was noted, so the last field is empty.
    ASSERT_EQ(ReadRaw(settings::SettingsKeyPath, record), StringValue(slideshow::FormatRunRecord({true, true, page, ""})));
  }
  EXPECT_EQ(ReadRaw(slideshow::kNavigationSoundKeyPath, ""), sound);
  EXPECT_EQ(ReadRaw(slideshow::kPageTransitionsKeyPath, slideshow::kPageTransitionsValueName), DwordValue(0));
  EXPECT_FALSE(FileExists(page));
  EXPECT_FALSE(ReadRaw(settings::SettingsKeyPath, record));
}

TEST(RunGuard, AnEndedGuardTouchesNothingMoreWhenItGoes) {
  WriteRaw(slideshow::kNavigationSoundKeyPath, "", StringValue("C:\\Media\\click.wav"));
  WriteRaw(slideshow::kPageTransitionsKeyPath, slideshow::kPageTransitionsValueName, DwordValue(0));
  {
    slideshow::RunGuard guard;
    guard.Begin();
    guard.End();
    // Another run's changes after this one ended are not this guard's to undo.
    slideshow::MuteNavigationSound();
    WriteRaw(slideshow::kPageTransitionsKeyPath, slideshow::kPageTransitionsValueName, DwordValue(1));
  }
  EXPECT_EQ(ReadRaw(slideshow::kNavigationSoundKeyPath, ""),
            StringValue("C:\\Media\\click.wav" + std::string(slideshow::kSilencingMarker)));
  EXPECT_EQ(ReadRaw(slideshow::kPageTransitionsKeyPath, slideshow::kPageTransitionsValueName), DwordValue(1));
}

}  // namespace
