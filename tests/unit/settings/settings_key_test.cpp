// The settings key: where the program keeps its settings and the names of its values.

#include <gtest/gtest.h>

#include <string>

#include "settings/settings_key.h"

namespace settings {
namespace {

TEST(SettingsKey, PathAndValueNames) {
  EXPECT_EQ(std::string(SettingsKeyPath), "Software\\Quillmarsh\\Quillmarsh - Duskmeadow");
  EXPECT_EQ(std::string(kEffectValueName), "Effect");
  EXPECT_EQ(std::string(kActiveTabSheetValueName), "ActiveTabSheet");
}

}  // namespace
}  // namespace settings
