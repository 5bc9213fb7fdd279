// What the dialog reads when it opens and writes on OK, against the real registry.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "config/config_controls.h"
#include "support/config/config_test_support.h"

namespace {

using config::ConfigPage;
using config::ControlId;
using namespace config_test;

constexpr char kEffect[] = "Effect";
constexpr char kActiveTabSheet[] = "ActiveTabSheet";

class SettingsTest : public testing::Test {
 protected:
  RegistrySandbox sandbox_;
};

struct OpeningCase {
  const char* what;
  // nullopt writes nothing, so the dialog meets a missing value, which is not the same as a stored
  // 0.
  std::optional<int32_t> storedEffect;
  int expectedSelection;
};

void PrintTo(const OpeningCase& c, std::ostream* out) { *out << c.what; }

class OpeningTest : public SettingsTest, public testing::WithParamInterface<OpeningCase> {};

TEST_P(OpeningTest, SelectsTheStoredEffectOnTheTipsPage) {
  const OpeningCase& c = GetParam();
  if (c.storedEffect) StoreDword(kEffect, *c.storedEffect);
  StoreDword(kActiveTabSheet, 2);  // whatever was stored, the dialog opens on Tips

  DialogUnderTest dialog;
  // The streamed part is evaluated only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(dialog.errors().empty()) << dialog.errors().front();
  EXPECT_EQ(dialog.selection(), c.expectedSelection);
  EXPECT_EQ(dialog.dialog().ShowingPage(), ConfigPage::Tips);
  EXPECT_TRUE(IsWindowVisible(dialog.control(ControlId::t4)));
  EXPECT_FALSE(IsWindowVisible(dialog.control(ControlId::t2)));
  EXPECT_EQ(dialog.caption(), "Quillmarsh - Duskmeadow");
}

// Both edges of the list are covered: 0 to 24 select the entry of that number, while 25, 30 and
// the negative numbers select nothing (-1). Only a missing value gives the default 23.
INSTANTIATE_TEST_SUITE_P(StoredEffects, OpeningTest,
                         testing::Values(OpeningCase{"absent", std::nullopt, 23}, OpeningCase{"first", 0, 0},
                                         OpeningCase{"wipe_left", 7, 7}, OpeningCase{"last", 24, 24},
                                         OpeningCase{"one_past", 25, -1}, OpeningCase{"thirty", 30, -1},
                                         OpeningCase{"minus_one", -1, -1}, OpeningCase{"negative", -5, -1}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(SettingsTest, OpeningCreatesTheEmptyKey) {
  // Makes sure the sandbox starts without the key; otherwise its existence after opening would
  // prove nothing.
  ASSERT_FALSE(SettingsKeyExists());
  DialogUnderTest dialog;
  EXPECT_TRUE(SettingsKeyExists());
  EXPECT_FALSE(StoredValueExists(kEffect));
}

struct SavingCase {
  ConfigPage page;
  std::optional<int32_t> expectedSheet;  // nullopt: the stored value stays as it was
};

void PrintTo(const SavingCase& c, std::ostream* out) { *out << "page " << static_cast<int>(c.page); }

class SavingTest : public SettingsTest, public testing::WithParamInterface<SavingCase> {};

TEST_P(SavingTest, OkStoresThePageAndTheChoiceAndCloses) {
  const SavingCase& c = GetParam();
  // 77 is none of the sheet numbers expected below, so an untouched value can be told from a
  // written one.
  StoreDword(kActiveTabSheet, 77);
  DialogUnderTest dialog;
  dialog.dialog().ShowPage(c.page);
  // Differs from the default 23, so the stored 7 can only come from this choice.
  dialog.Select(7);
  dialog.Click(ControlId::Button9);

  EXPECT_TRUE(dialog.errors().empty());
  EXPECT_EQ(StoredDword(kEffect), 7);
  // For Options this expects 1; for Tips, whose expectedSheet is empty, it expects the 77 from
  // above.
  EXPECT_EQ(StoredDword(kActiveTabSheet), c.expectedSheet.value_or(77));
  EXPECT_TRUE(dialog.closed());
}

INSTANTIATE_TEST_SUITE_P(Pages, SavingTest,
                         testing::Values(SavingCase{ConfigPage::Options, 1}, SavingCase{ConfigPage::Links, 2},
                                         SavingCase{ConfigPage::About, 3}, SavingCase{ConfigPage::Tips, {}}),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param.page)); });

TEST_F(SettingsTest, OkOnTipsWritesNoPageWhenNoneWasStored) {
  DialogUnderTest dialog;
  dialog.Click(ControlId::Button9);
  EXPECT_EQ(StoredDword(kEffect), 23) << "the preselected fade";
  EXPECT_FALSE(StoredValueExists(kActiveTabSheet));
}

TEST_F(SettingsTest, OkWithoutSelectionStoresMinusOne) {
  // 30 is past the end of the list, so the dialog opens without a selection and OK then overwrites
  // the 30.
  StoreDword(kEffect, 30);
  DialogUnderTest dialog;
  dialog.Click(ControlId::Button9);
  EXPECT_EQ(StoredDword(kEffect), -1);
}

TEST_F(SettingsTest, CancelLeavesBothValuesAlone) {
  // The stored values 4 and 3 differ from what OK would write here, 12 and the Options page's 1,
  // so a write on cancel would show.
  StoreDword(kEffect, 4);
  StoreDword(kActiveTabSheet, 3);
  DialogUnderTest dialog;
  dialog.dialog().ShowPage(ConfigPage::Options);
  dialog.Select(12);
  dialog.Click(ControlId::Button10);
  EXPECT_TRUE(dialog.closed());
  EXPECT_EQ(StoredDword(kEffect), 4);
  EXPECT_EQ(StoredDword(kActiveTabSheet), 3);
}

struct WrongTypeCase {
  const char* what;
  DWORD type;
  // Raw bytes with an explicit length, since they may contain zeros.
  std::string data;
};

void PrintTo(const WrongTypeCase& c, std::ostream* out) { *out << c.what; }

class WrongTypeTest : public SettingsTest, public testing::WithParamInterface<WrongTypeCase> {};

TEST_P(WrongTypeTest, ReportsTheErrorAndOpensWithoutSelectionOrCaption) {
  const WrongTypeCase& c = GetParam();
  StoreRaw(kEffect, c.type, c.data);
  DialogUnderTest dialog;
  // Asserted rather than expected, because front() below needs an entry.
  ASSERT_EQ(dialog.errors().size(), 1u);
  EXPECT_EQ(dialog.errors().front(), "Invalid data type for 'Effect'");
  EXPECT_EQ(dialog.dialog().ShowingPage(), ConfigPage::Tips);
  EXPECT_EQ(dialog.selection(), -1);
  EXPECT_EQ(dialog.caption(), "Vorlage") << "the caption is set only after the settings are read";

  // OK without a new choice replaces the damaged value with -1.
  dialog.Click(ControlId::Button9);
  EXPECT_EQ(StoredDword(kEffect), -1);
}

// The binary case has exactly the four bytes of a DWORD, so it is refused for its type and not for
// its size. The text case gives its length to keep the terminating zero in the data.
INSTANTIATE_TEST_SUITE_P(Types, WrongTypeTest,
                         testing::Values(WrongTypeCase{"text", REG_SZ, std::string("7\0", 2)},
                                         WrongTypeCase{"binary_dword_sized", REG_BINARY, std::string(4, '\x07')},
                                         WrongTypeCase{"qword", REG_QWORD, std::string(8, '\0')}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(SettingsTest, AFailingWriteOnOkIsReportedAndTheDialogStaysOpen) {
  // Comes before the dialog, so that both the read at opening and the writes on OK meet the
  // blocked key.
  BlockSettingsKey();
  DialogUnderTest dialog;
  EXPECT_TRUE(dialog.errors().empty()) << "a key that cannot be opened reads as no value";
  EXPECT_EQ(dialog.selection(), 23);

  dialog.Click(ControlId::Button9);  // on Tips: only "Effect" is written
  ASSERT_EQ(dialog.errors().size(), 1u);
  // rfind with position 0 tests for a prefix; what follows it in the message is left open.
  EXPECT_EQ(dialog.errors().front().rfind("Failed to set data for 'Effect'", 0), 0u) << dialog.errors().front();
  EXPECT_FALSE(dialog.closed());

  dialog.dialog().ShowPage(ConfigPage::About);
  dialog.Click(ControlId::Button9);
  // One more error, not two: away from Tips the page is written first, and its failure ends the
  // saving before "Effect" is tried again.
  ASSERT_EQ(dialog.errors().size(), 2u);
  EXPECT_EQ(dialog.errors().back().rfind("Failed to set data for 'ActiveTabSheet'", 0), 0u) << dialog.errors().back();
  EXPECT_FALSE(dialog.closed());

  dialog.Click(ControlId::Button10);
  EXPECT_TRUE(dialog.closed()) << "Abbrechen still closes";
}

}  // namespace

namespace {

struct ControlFont {
  std::string name;
  // Stays false when the control reports no font or the font can't be described.
  bool hasFont = false;
  LOGFONTA font{};
};

// Called for every descendant window, not just direct children. Returning TRUE keeps the
// enumeration going, so skipped controls return it too; `data` is the caller's vector.
BOOL CALLBACK CollectControlFont(HWND control, LPARAM data) {
  const char* name = config::ControlName(GetDlgCtrlID(control));
  if (!name) return TRUE;  // the platform's own parts of a control (the list of a combo box)
  // Only controls that show text: the pages and the panel just hold others, the pictures and
  // shapes have no text (and the platform keeps no font for them). The tab control shows its tabs.
  char windowClass[64] = "";
  GetClassNameA(control, windowClass, sizeof windowClass);
  if (GetWindowTextLengthA(control) == 0 && std::string_view(windowClass) != WC_TABCONTROLA) return TRUE;
  ControlFont entry{name};
  // A null answer means the control draws with the system font; the entry is still added, so that
  // the test names the control.
  if (HFONT font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0))) {
    entry.hasFont = GetObjectA(font, sizeof entry.font, &entry.font) == int(sizeof entry.font);
  }
  reinterpret_cast<std::vector<ControlFont>*>(data)->push_back(entry);
  return TRUE;
}

}  // namespace

// Without its own font a control falls back to the system font, which has other metrics: every
// control shows MS Sans Serif of 11 pixels, the link texts underlined.
TEST_F(SettingsTest, EveryControlShowsTheDialogFont) {
  DialogUnderTest dialog;
  std::vector<ControlFont> controls;
  EnumChildWindows(dialog.dialog().Handle(), CollectControlFont, reinterpret_cast<LPARAM>(&controls));
  // Without a minimum the loop below would pass on an empty list.
  ASSERT_GE(controls.size(), 10u) << "the tabs, group boxes, list, memo, link texts and buttons";
  int underlined = 0;
  for (const ControlFont& c : controls) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.hasFont) << "no font of its own";
    EXPECT_STREQ(c.font.lfFaceName, "MS Sans Serif");
    // A negative height is the character height, a positive one would be the cell height including
    // internal leading.
    EXPECT_EQ(c.font.lfHeight, -11) << "a character height of 11 pixels";
    underlined += c.font.lfUnderline != 0;
  }
  EXPECT_GT(underlined, 0) << "the link texts are underlined";
  EXPECT_LT(underlined, int(controls.size())) << "only the link texts";
}
