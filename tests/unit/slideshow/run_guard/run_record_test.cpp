// The run record: its text, what counts as damaged, and what a start does with each value it finds.
#include "slideshow/run_guard/run_record.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace slideshow {
namespace {

// Checks the text form of a run record, the identity in its value name, and the decision taken on
// each value found at a start. FormatRunRecord and ParseRunRecord must be inverses, and the parser
// must refuse anything else. DecideOnValue builds on both: it takes the identity from the name,
// asks a callback whether that run is alive, and only for a dead run lets the data decide between
// repair and removal.
const std::string kHtml = R"(C:\users\x\Temp\ins1A2B.htm)";
const std::string kJpg = R"(C:\users\x\Temp\ins1a2c.jpg)";

TEST(RunRecord, TextRoundTripsAtEveryStageOfARun) {
  // An empty path stands for no file. Since "JpgFile=" with nothing after it is refused as
  // damaged, a record without a photograph only survives the round trip if that line is left out.
  const RunRecord stages[] = {
      {false, false, "", ""},
      {true, true, "", ""},
      {true, false, "", kJpg},
      {false, true, kHtml, kJpg},
      {true, true, R"(\\server\share\Temp\ins7.htm)", R"(\\?\C:\Temp\insFFFF.jpg)"},
  };
  for (const RunRecord& record : stages) {
    const std::string text = FormatRunRecord(record);
    EXPECT_EQ(ParseRunRecord(text), record) << text;
  }
  EXPECT_EQ(FormatRunRecord({true, false, kHtml, kJpg}),
            "TransitionsWereOff=1\nSoundMuted=0\nHtmlFile=" + kHtml + "\nJpgFile=" + kJpg);
}

TEST(RunRecord, DamagedTextIsRefused) {
  // Starts with a line break so that it can follow the flag lines directly. The last case needs
  // it: everything in it is well formed except the null character.
  const std::string files = "\nHtmlFile=" + kHtml + "\nJpgFile=" + kJpg;
  // File names must be a full path ending in "ins", one to four hexadecimal digits and the
  // extension of their own line. So "ins7.htm" passes above, while "ins.htm", "ins12345.htm" and
  // "ins12G4.htm" fail here.
  const std::string cases[] = {
      "",
      "garbage",
      "SoundMuted=1",  // a flag missing
      "TransitionsWereOff=1",
      "TransitionsWereOff=2\nSoundMuted=1",  // a flag that is no flag
      "TransitionsWereOff=\nSoundMuted=1",
      "TransitionsWereOff=1 \nSoundMuted=1",
      "TransitionsWereOff=1\nSoundMuted=1\nSoundMuted=0",  // repeated
      "TransitionsWereOff=1\nSoundMuted=1\nHtmlFile=" + kHtml + "\nHtmlFile=" + kHtml,
      "TransitionsWereOff=1\nSoundMuted=1\nColour=blue",  // unknown
      "TransitionsWereOff=1\nSoundMuted=1\n",             // an empty line
      "transitionswereoff=1\nSoundMuted=1",
      "TransitionsWereOff=1\r\nSoundMuted=1",
      // Files that are not the show's temporary files are never named by a sound record.
      "TransitionsWereOff=1\nSoundMuted=1\nHtmlFile=C:\\Windows\\win.ini",
      "TransitionsWereOff=1\nSoundMuted=1\nHtmlFile=" + kJpg,
      "TransitionsWereOff=1\nSoundMuted=1\nJpgFile=" + kHtml,
      "TransitionsWereOff=1\nSoundMuted=1\nHtmlFile=ins1A2B.htm",
      "TransitionsWereOff=1\nSoundMuted=1\nHtmlFile=Temp\\ins1A2B.htm",
      "TransitionsWereOff=1\nSoundMuted=1\nHtmlFile=C:\\x\\ins.htm",
      "TransitionsWereOff=1\nSoundMuted=1\nHtmlFile=C:\\x\\ins12345.htm",
      "TransitionsWereOff=1\nSoundMuted=1\nHtmlFile=C:\\x\\ins12G4.htm",
      "TransitionsWereOff=1\nSoundMuted=1\nHtmlFile=C:\\x\\ins1A2B.htm\t",
      "TransitionsWereOff=1\nSoundMuted=1\nJpgFile=C:\\x\\ins1A2B.jpg.lnk",
      "TransitionsWereOff=1\nSoundMuted=1\nJpgFile=C:\\x\\..\\ins1A2B.jpg",
      "TransitionsWereOff=1\nSoundMuted=1\nJpgFile=C:\\x\\. \\ins1A2B.jpg",
      "TransitionsWereOff=1\nSoundMuted=1\nJpgFile=C:\\x/ins1A2B.jpg",
      "TransitionsWereOff=1\nSoundMuted=1\nJpgFile=",
      std::string("TransitionsWereOff=1\nSoundMuted=1") + '\0' + files,
  };
  for (const std::string& text : cases) EXPECT_FALSE(ParseRunRecord(text)) << text;
}

TEST(RunRecord, IdentityIsProcessAndStartTime) {
  // The process number is padded to 8 hexadecimal digits and the start time to 16, in capitals.
  EXPECT_EQ(MakeRunIdentity(0xABC, 0x01DB2F3C4D5E6F70ull), "00000ABC-01DB2F3C4D5E6F70");
  // Windows reuses process numbers, so the start time has to tell two such runs apart.
  EXPECT_NE(MakeRunIdentity(1, 2), MakeRunIdentity(1, 3));
  EXPECT_TRUE(IsRunIdentity(MakeRunIdentity(0xFFFFFFFFu, ~0ull)));
  // One digit too few or too many, another separator, a space or a G each spoil the identity.
  for (const char* bad : {"", "00000ABC", "00000ABC-01DB2F3C4D5E6F7", "00000ABC-01DB2F3C4D5E6F700",
                          "00000ABC_01DB2F3C4D5E6F70", "0000 ABC-01DB2F3C4D5E6F70", "00000ABC-01DB2F3C4D5E6F7G"}) {
    EXPECT_FALSE(IsRunIdentity(bad)) << bad;
  }
  EXPECT_EQ(RunRecordValueName("00000ABC-01DB2F3C4D5E6F70"), "Run 00000ABC-01DB2F3C4D5E6F70");
}

TEST(RunRecord, AStartRepairsOnlyRecordsOfRunsThatAreGone) {
  const std::string alive = MakeRunIdentity(10, 100);
  const std::string gone = MakeRunIdentity(11, 100);
  const std::string good = FormatRunRecord({true, true, kHtml, kJpg});
  const struct {
    std::string name;
    bool isString;
    std::string data;
    RecordAction action;
    // Whether the callback is expected to be asked. "Run 12" has the prefix but no valid identity,
    // so it is removed without a lookup.
    bool looksUpTheRun;
  } cases[] = {
      {"Effect", false, "", RecordAction::NotARecord, false},
      {"ActiveTabSheet", false, "", RecordAction::NotARecord, false},
      {"Runner", true, good, RecordAction::NotARecord, false},
      {"run " + gone, true, good, RecordAction::NotARecord, false},
      {"Run " + gone, true, good, RecordAction::Repair, true},
      {"Run " + alive, true, good, RecordAction::LeaveAlone, true},
      {"Run " + alive, false, "", RecordAction::LeaveAlone, true},
      {"Run " + alive, true, "garbage", RecordAction::LeaveAlone, true},
      {"Run " + gone, false, good, RecordAction::Remove, true},
      {"Run " + gone, true, "garbage", RecordAction::Remove, true},
      {"Run 12", true, good, RecordAction::Remove, false},
      {"Run ", true, good, RecordAction::Remove, false},
  };
  for (const auto& c : cases) {
    std::set<std::string> asked;
    // Stands in for the check on running processes and notes each identity passed to it. For a
    // live run the answer outranks the data, so even "garbage" is left alone.
    const RecordDecision decision = DecideOnValue(c.name, c.isString, c.data, [&](std::string_view identity) {
      asked.insert(std::string(identity));
      return identity == alive;
    });
    EXPECT_EQ(decision.action, c.action) << c.name << " " << c.data;
    // Only a repair needs the parsed contents, so the record is compared for that action alone.
    if (c.action == RecordAction::Repair) {
      EXPECT_EQ(decision.record, (RunRecord{true, true, kHtml, kJpg}));
    }
    // Only a well-formed identity is looked up.
    EXPECT_EQ(asked.size(), c.looksUpTheRun ? 1u : 0u) << c.name;
  }
}

}  // namespace
}  // namespace slideshow
