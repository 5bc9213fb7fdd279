// The browser settings the show changes, against the real registry: what they hold while the show
// runs and after it, for every shape the two values can have.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "slideshow/run_guard/win/environment_guard.h"
#include "support/registry_snapshot.h"

using namespace test_support;
using slideshow::kNavigationSoundKeyPath;
using slideshow::kPageTransitionsKeyPath;
using slideshow::kPageTransitionsValueName;

namespace {

// The order the slideshow window uses: changed at creation, restored when the run ends.
void StartRun() {
  // The flag is global and outlives a run; clearing it first means that a true seen later was set
  // by this run.
  slideshow::TransitionsWereOff = false;
  slideshow::MuteNavigationSound();
  slideshow::EnablePageTransitions();
}

// Transitions are switched off again only if this run found them off, so the flag must keep its
// value from StartRun until here.
void EndRun() {
  slideshow::RestoreNavigationSound();
  if (slideshow::TransitionsWereOff) slideshow::DisablePageTransitions();
}

// Type and byte count stand beside the text in failure messages, because two values can show the
// same text and still differ in those.
std::string Describe(const std::optional<RawValue>& value) {
  if (!value) return "absent";
  return "type " + std::to_string(value->type) + " \"" + TextOf(*value) + "\" (" + std::to_string(value->bytes.size()) +
         " bytes)";
}

// One registry value at three moments: before, during and after a run. The flag defaults to false,
// which fits the sound cases, since their test removes the transitions value first.
struct GuardCase {
  const char* name;
  std::optional<RawValue> before;  // absent: the value does not exist (the key does)
  std::optional<RawValue> during;
  std::optional<RawValue> after;
  bool transitionsWereOff = false;
};

// GoogleTest finds this by its name and parameters, and then prints the case name instead of the
// bytes of the struct.
void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.name; }

void Seed(const char* path, const char* name, const std::optional<RawValue>& value) {
  WriteRaw(path, "GuardTestMarker", DwordValue(1));  // makes sure the key itself exists
  DeleteRaw(path, "GuardTestMarker");
  if (value) WriteRaw(path, name, *value);
  else DeleteRaw(path, name);
}

// Takes one value through a whole run and checks it at both stages. The flag is checked before
// EndRun, which relies on it to decide whether transitions are switched off.
void ExpectRunTurns(const char* path, const char* name, const GuardCase& c) {
  Seed(path, name, c.before);
  StartRun();
  EXPECT_EQ(ReadRaw(path, name), c.during) << "during the run: " << Describe(ReadRaw(path, name));
  EXPECT_EQ(slideshow::TransitionsWereOff, c.transitionsWereOff);
  EndRun();
  EXPECT_EQ(ReadRaw(path, name), c.after) << "after the run: " << Describe(ReadRaw(path, name));
}

// The zero in the third place would end a text: handled as a string, this value would shrink from
// four bytes to two.
const RawValue kBinary{REG_BINARY, {0x41, 0x42, 0x00, 0x7F}};
// C:\Users\张伟\Music\张伟 click.wav in UTF-8.
constexpr char kChineseSoundPath[] =
    "C:\\Users\\\xE5\xBC\xA0\xE4\xBC\x9F\\Music\\\xE5\xBC\xA0\xE4\xBC\x9F click.wav";
// A value that exists with no data, which must stay distinct from one that does not exist.
const RawValue kEmptyBinary{REG_BINARY, {}};

// Both settings are snapshotted although the cases look only at the sound, because StartRun and
// EndRun act on both.
class NavigationSound : public testing::TestWithParam<GuardCase> {
 protected:
  RegistrySnapshot sound_{kNavigationSoundKeyPath, ""};
  RegistrySnapshot transitions_{kPageTransitionsKeyPath, kPageTransitionsValueName};
};

TEST_P(NavigationSound, IsSilencedDuringTheRunAndPutBackAfterIt) {
  // With no transitions value there is nothing to switch on, so the flag stays false as the sound
  // cases expect.
  DeleteRaw(kPageTransitionsKeyPath, kPageTransitionsValueName);
  ExpectRunTurns(kNavigationSoundKeyPath, "", GetParam());
}

// During the run one marker is appended to the text, whatever it already holds; afterwards
// everything from the first marker on is gone. So "a.wav[deactivated]x" gains a second marker and
// comes back as "a.wav", losing the x as well. The string type must survive both steps, and values
// that are not strings pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Shapes, NavigationSound,
    testing::Values(GuardCase{"path", StringValue("C:\\Windows\\Media\\start.wav"),
                              StringValue("C:\\Windows\\Media\\start.wav[deactivated]"),
                              StringValue("C:\\Windows\\Media\\start.wav")},
                    GuardCase{"empty", StringValue(""), StringValue("[deactivated]"), StringValue("")},
                    // An expandable path must stay expandable, or %SystemRoot% stops naming the folder.
                    GuardCase{"expandable", StringValue("%SystemRoot%\\Media\\start.wav", REG_EXPAND_SZ),
                              StringValue("%SystemRoot%\\Media\\start.wav[deactivated]", REG_EXPAND_SZ),
                              StringValue("%SystemRoot%\\Media\\start.wav", REG_EXPAND_SZ)},
                    // Characters outside the system's code page ("张伟"): back exactly, not as '?'.
                    GuardCase{"outside the code page", StringValue(kChineseSoundPath, REG_EXPAND_SZ),
                              StringValue(std::string(kChineseSoundPath) + "[deactivated]", REG_EXPAND_SZ),
                              StringValue(kChineseSoundPath, REG_EXPAND_SZ)},
                    // Left by a run that never restored: a second marker now, and both go afterwards.
                    GuardCase{"already marked", StringValue("a.wav[deactivated]"),
                              StringValue("a.wav[deactivated][deactivated]"), StringValue("a.wav")},
                    GuardCase{"text after a stale marker", StringValue("a.wav[deactivated]x"),
                              StringValue("a.wav[deactivated]x[deactivated]"), StringValue("a.wav")},
                    GuardCase{"absent", std::nullopt, std::nullopt, std::nullopt},
                    // Values of another type are not ours to rewrite: byte for byte untouched.
                    GuardCase{"binary", kBinary, kBinary, kBinary},
                    GuardCase{"empty binary", kEmptyBinary, kEmptyBinary, kEmptyBinary},
                    GuardCase{"number", DwordValue(7), DwordValue(7), DwordValue(7)}),
    [](const testing::TestParamInfo<GuardCase>& info) {
      // GoogleTest does not accept spaces in test names, so "outside the code page" becomes
      // "outside_the_code_page". Case names must still differ from each other after this
      // replacement.
      std::string name = info.param.name;
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// The counterpart for the transitions value; again both settings are snapshotted because a run
// acts on both.
class PageTransitions : public testing::TestWithParam<GuardCase> {
 protected:
  RegistrySnapshot sound_{kNavigationSoundKeyPath, ""};
  RegistrySnapshot transitions_{kPageTransitionsKeyPath, kPageTransitionsValueName};
};

TEST_P(PageTransitions, AreOnDuringTheRunAndAsBeforeAfterIt) {
  // Leaves the muting step no sound value to mark, so the run can only affect the transitions.
  DeleteRaw(kNavigationSoundKeyPath, "");
  ExpectRunTurns(kPageTransitionsKeyPath, kPageTransitionsValueName, GetParam());
}

// Only a complete number 0 is changed: it reads 1 during the run, sets the flag and returns to 0.
// The text "0" and a REG_DWORD of two bytes instead of four are left as they are and do not set
// the flag, so nothing is written back for them.
INSTANTIATE_TEST_SUITE_P(Shapes, PageTransitions,
                         testing::Values(GuardCase{"on", DwordValue(1), DwordValue(1), DwordValue(1), false},
                                         GuardCase{"off", DwordValue(0), DwordValue(1), DwordValue(0), true},
                                         GuardCase{"absent", std::nullopt, std::nullopt, std::nullopt, false},
                                         GuardCase{"text", StringValue("0"), StringValue("0"), StringValue("0"), false},
                                         GuardCase{"short number", RawValue{REG_DWORD, {0, 0}},
                                                   RawValue{REG_DWORD, {0, 0}}, RawValue{REG_DWORD, {0, 0}}, false},
                                         GuardCase{"binary", kBinary, kBinary, kBinary, false}),
                         [](const testing::TestParamInfo<GuardCase>& info) {
                           // Same rule as for the sound cases: "short number" becomes
                           // "short_number".
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// Neither key is ever created: a user without them has none after a run either.
TEST(EnvironmentGuard, CreatesNoMissingKey) {
  // Both snapshots must be taken before the deletions below, while the keys still hold what was
  // there.
  RegistrySnapshot sound(kNavigationSoundKeyPath, "");
  RegistrySnapshot transitions(kPageTransitionsKeyPath, kPageTransitionsValueName);
  RegDeleteTreeA(HKEY_CURRENT_USER, kNavigationSoundKeyPath);
  RegDeleteTreeA(HKEY_CURRENT_USER, kPageTransitionsKeyPath);
  // The results of the deletions are not looked at, so this makes sure the run really starts
  // without the keys.
  ASSERT_FALSE(KeyExists(kNavigationSoundKeyPath));
  ASSERT_FALSE(KeyExists(kPageTransitionsKeyPath));

  StartRun();
  EXPECT_FALSE(slideshow::TransitionsWereOff);
  EXPECT_FALSE(KeyExists(kNavigationSoundKeyPath));
  EXPECT_FALSE(KeyExists(kPageTransitionsKeyPath));
  EndRun();
  // EndRun skips this call because the flag is false; calling it directly shows that the restore
  // creates no key either.
  slideshow::DisablePageTransitions();
  EXPECT_FALSE(KeyExists(kNavigationSoundKeyPath));
  EXPECT_FALSE(KeyExists(kPageTransitionsKeyPath));
}

// The value changing type while the show runs: the restore leaves the new shape alone.
TEST(EnvironmentGuard, RestoresNothingIntoAValueThatChangedType) {
  RegistrySnapshot transitions(kPageTransitionsKeyPath, kPageTransitionsValueName);
  WriteRaw(kPageTransitionsKeyPath, kPageTransitionsValueName, DwordValue(0));
  slideshow::EnablePageTransitions();
  // Shows that the 0 was seen and replaced, so a restore would be due if the type had stayed the
  // same.
  ASSERT_TRUE(slideshow::TransitionsWereOff);
  WriteRaw(kPageTransitionsKeyPath, kPageTransitionsValueName, StringValue("on"));
  slideshow::DisablePageTransitions();
  EXPECT_EQ(ReadRaw(kPageTransitionsKeyPath, kPageTransitionsValueName), StringValue("on"));
  // This test does not go through StartRun, so it clears the shared flag itself and leaves no true
  // behind for later tests.
  slideshow::TransitionsWereOff = false;
}

}  // namespace
