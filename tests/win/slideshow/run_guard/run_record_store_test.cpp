// The run record against the real registry: what a start repairs, removes and leaves alone.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "settings/settings_key.h"
#include "slideshow/run_guard/run_record.h"
#include "slideshow/run_guard/win/environment_guard.h"
#include "slideshow/run_guard/win/run_record_store.h"
#include "slideshow/run_guard/win/temp_file_name.h"
#include "support/registry_snapshot.h"
#include "ui/registry.h"

using namespace test_support;
using settings::SettingsKeyPath;
using slideshow::kNavigationSoundKeyPath;
using slideshow::kPageTransitionsKeyPath;
using slideshow::kPageTransitionsValueName;

namespace {

// The fixture puts the registry and the temporary folder in the state a vanished run leaves: a
// muted sound, transitions switched on and files still on disk. A test then seeds one or more
// records under the settings key, calls RepairAbandonedRuns as a start would, and reads registry
// and files back. Whether a run counts as gone depends on its named mutex, which only the live-run
// test creates.
bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void MakeFile(const std::string& path, DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
  // The stream is a temporary that closes at the end of this statement, so the attributes are set
  // on a finished file.
  std::ofstream(path) << "x";
  SetFileAttributesA(path.c_str(), attributes);
}

void RemoveFile(const std::string& path) {
  // DeleteFileA refuses a read-only file, and a failed test can leave the photo in that state.
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(path.c_str());
}

// The names are collected before the caller deletes anything, so TearDown does not change the key
// while it is being listed. A key that cannot be opened gives an empty list.
std::vector<std::string> RecordNames() {
  ui::Registry registry;
  std::vector<std::string> names;
  if (!registry.OpenKey(SettingsKeyPath, false)) return names;
  for (const std::string& name : registry.ValueNames()) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (name.rfind(slideshow::RunRecordValuePrefix, 0) == 0) names.push_back(name);
  }
  return names;
}

class RunRecordRepair : public testing::Test {
 protected:
  // Also called by hand between table cases, so it must rebuild the whole starting state over
  // whatever an earlier repair left.
  void SetUp() override {
    WriteRaw(kNavigationSoundKeyPath, "", StringValue("C:\\Media\\click.wav[deactivated]"));
    WriteRaw(kPageTransitionsKeyPath, kPageTransitionsValueName, DwordValue(1));
    WriteRaw(SettingsKeyPath, settings::kEffectValueName, DwordValue(7));
    WriteRaw(SettingsKeyPath, settings::kActiveTabSheetValueName, DwordValue(2));
    for (const std::string& file : {html_, jpg_, bystander_}) MakeFile(file);
  }
  void TearDown() override {
    for (const std::string& name : RecordNames()) DeleteRaw(SettingsKeyPath, name);
    for (const std::string& file : {html_, jpg_, bystander_}) RemoveFile(file);
  }

  // A record as a run that is gone left it: no process holds its mutex.
  std::string SeedRecord(const std::string& data, DWORD type = REG_SZ) {
    // The counter goes up before use, so the first record gets 0xE1000001. Each call gets its own
    // name, which lets several records stand side by side in one test.
    const std::string name =
        slideshow::RunRecordValueName(slideshow::MakeRunIdentity(++seeded_, 0x0123456789ABCDEFull));
    if (type == REG_SZ) WriteRaw(SettingsKeyPath, name, StringValue(data));
    else WriteRaw(SettingsKeyPath, name, DwordValue(1));
    return name;
  }

  std::string AllRecorded() const { return slideshow::FormatRunRecord({true, true, html_, jpg_}); }

  // What no repair may touch.
  void ExpectDialogValuesKept() {
    EXPECT_EQ(ReadRaw(SettingsKeyPath, settings::kEffectValueName), DwordValue(7));
    EXPECT_EQ(ReadRaw(SettingsKeyPath, settings::kActiveTabSheetValueName), DwordValue(2));
    EXPECT_TRUE(FileExists(bystander_));
  }
  void ExpectNothingRepaired() {
    EXPECT_EQ(ReadRaw(kNavigationSoundKeyPath, ""), StringValue("C:\\Media\\click.wav[deactivated]"));
    EXPECT_EQ(ReadRaw(kPageTransitionsKeyPath, kPageTransitionsValueName), DwordValue(1));
    EXPECT_TRUE(FileExists(html_));
    EXPECT_TRUE(FileExists(jpg_));
    ExpectDialogValuesKept();
  }

  // Members are built before SetUp runs, so the snapshots are taken before the test values
  // overwrite these entries.
  RegistrySnapshot sound_{kNavigationSoundKeyPath, ""};
  RegistrySnapshot transitions_{kPageTransitionsKeyPath, kPageTransitionsValueName};
  RegistrySnapshot effect_{SettingsKeyPath, settings::kEffectValueName};
  RegistrySnapshot sheet_{SettingsKeyPath, settings::kActiveTabSheetValueName};
  // Must stay declared ahead of the three paths, which are initialised from it in declaration
  // order.
  const std::string folder_ = slideshow::TemporaryFolder();
  const std::string html_ = folder_ + "insE1A.htm";
  const std::string jpg_ = folder_ + "insE1B.jpg";
  const std::string bystander_ = folder_ + "insE1C.htm";  // a file of the same kind no record names
  uint32_t seeded_ = 0xE1000000;
};

TEST_F(RunRecordRepair, AGoneRunIsUndoneExactlyAsItsRecordSays) {
  // The photo is made read-only because a plain delete would fail on it; the repair has to cope
  // with that too.
  MakeFile(jpg_, FILE_ATTRIBUTE_READONLY);
  SeedRecord(AllRecorded());
  slideshow::RepairAbandonedRuns();
  EXPECT_EQ(ReadRaw(kNavigationSoundKeyPath, ""), StringValue("C:\\Media\\click.wav"));
  EXPECT_EQ(ReadRaw(kPageTransitionsKeyPath, kPageTransitionsValueName), DwordValue(0));
  EXPECT_FALSE(FileExists(html_));
  EXPECT_FALSE(FileExists(jpg_));
  EXPECT_TRUE(RecordNames().empty());
  ExpectDialogValuesKept();
}

TEST_F(RunRecordRepair, OnlyWhatTheRecordNamesIsRepaired) {
  // Each row gives a record and the state expected after the repair. With {true, false},
  // transitions go from 1 to 0 while the sound keeps its marker, since that record does not claim
  // the muting.
  const struct {
    slideshow::RunRecord record;
    const char* sound;
    uint32_t transitions;
    bool htmlKept, jpgKept;
  } cases[] = {
      // Transitions were on before that run: they stay on. The sound was not muted: no cut.
      {{false, true, "", ""}, "C:\\Media\\click.wav", 1, true, true},
      {{true, false, "", ""}, "C:\\Media\\click.wav[deactivated]", 0, true, true},
      {{false, false, "", ""}, "C:\\Media\\click.wav[deactivated]", 1, true, true},
      {{false, false, "HTML", ""}, "C:\\Media\\click.wav[deactivated]", 1, false, true},
  };
  for (const auto& c : cases) {
    // The previous case has changed the state: the second row leaves transitions at 0, while the
    // third expects to find and keep 1.
    SetUp();
    slideshow::RunRecord record = c.record;
    // The table's "HTML" only marks that a page is recorded; the real path goes in here, and an
    // empty field stays empty.
    if (!record.htmlFile.empty()) record.htmlFile = html_;
    SeedRecord(slideshow::FormatRunRecord(record));
    slideshow::RepairAbandonedRuns();
    EXPECT_EQ(TextOf(*ReadRaw(kNavigationSoundKeyPath, "")), c.sound);
    EXPECT_EQ(ReadRaw(kPageTransitionsKeyPath, kPageTransitionsValueName), DwordValue(c.transitions));
    EXPECT_EQ(FileExists(html_), c.htmlKept);
    EXPECT_EQ(FileExists(jpg_), c.jpgKept);
    EXPECT_TRUE(RecordNames().empty());
    ExpectDialogValuesKept();
  }
}

TEST_F(RunRecordRepair, ValuesThatWereNeverThereAreNotCreated) {
  DeleteRaw(kNavigationSoundKeyPath, "");
  DeleteRaw(kPageTransitionsKeyPath, kPageTransitionsValueName);
  // The record claims both changes although neither value exists any more, so the repair must skip
  // the writes and still remove the record.
  SeedRecord(AllRecorded());
  slideshow::RepairAbandonedRuns();
  EXPECT_FALSE(ReadRaw(kNavigationSoundKeyPath, ""));
  EXPECT_FALSE(ReadRaw(kPageTransitionsKeyPath, kPageTransitionsValueName));
  EXPECT_TRUE(RecordNames().empty());
}

TEST_F(RunRecordRepair, ALiveRunsRecordIsLeftAlone) {
  const std::string identity = slideshow::MakeRunIdentity(0xE1FFFFFF, 42);
  const std::string name = slideshow::RunRecordValueName(identity);
  WriteRaw(SettingsKeyPath, name, StringValue(AllRecorded()));
  {
    // The mutex is created without being owned, so its mere existence marks the run as alive. The
    // handle closes at the end of the block, and with its last handle the mutex disappears.
    ui::UniqueHandle alive(CreateMutexA(nullptr, FALSE, slideshow::RunMutexName(identity).c_str()));
    ASSERT_TRUE(alive);
    slideshow::RepairAbandonedRuns();
    ExpectNothingRepaired();
    EXPECT_EQ(ReadRaw(SettingsKeyPath, name), StringValue(AllRecorded()));
  }
  // Once that run has gone, the next start repairs it.
  slideshow::RepairAbandonedRuns();
  EXPECT_FALSE(FileExists(html_));
  EXPECT_TRUE(RecordNames().empty());
}

TEST_F(RunRecordRepair, ADamagedRecordIsRemovedAndNothingElseTouched) {
  // Only the last field is wrong: it gives an .htm file as the photo. The page named before it is
  // a proper one, yet it must survive as well.
  const std::string bad = "TransitionsWereOff=1\nSoundMuted=1\nHtmlFile=" + html_ + "\nJpgFile=" + bystander_;
  SeedRecord(AllRecorded(), REG_DWORD);
  SeedRecord("garbage");
  SeedRecord(bad);  // names a file that is not the show's photo: the whole record is untrusted
  // This name is written by hand instead of coming from RunRecordValueName, so even well-formed
  // data under it must not be acted on.
  WriteRaw(SettingsKeyPath, "Run 12", StringValue(AllRecorded()));
  slideshow::RepairAbandonedRuns();
  ExpectNothingRepaired();
  EXPECT_TRUE(RecordNames().empty());
}

TEST_F(RunRecordRepair, AStartWithoutSettingsKeyCreatesNone) {
  // Removes the key with everything SetUp wrote into it; RecordNames in TearDown copes with the
  // missing key.
  RegDeleteTreeA(HKEY_CURRENT_USER, SettingsKeyPath);
  slideshow::RepairAbandonedRuns();
  EXPECT_FALSE(KeyExists(SettingsKeyPath));
}

}  // namespace
