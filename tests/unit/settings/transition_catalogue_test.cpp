// The transition choices: the labels the dialog lists and what each one asks the engine for.

#include <gtest/gtest.h>

#include <string>

#include "settings/settings_key.h"
#include "settings/transition_catalogue.h"

namespace settings {
namespace {

// Pins the transition list by position, since an index is what the settings value is checked
// against and what selects an entry. The first test ties every index to its label and engine
// effect, the second ties the default to an entry, and the third fixes the range of indices
// accepted. Moving or inserting an entry therefore changes the meaning of the indices after it.
TEST(SettingsCatalogue, LabelsAndEffectsInIndexOrder) {
  const char* const labels[] = {"Box in",
                                "Box out",
                                "Circle in",
                                "Circle out",
                                "Wipe up",
                                "Wipe down",
                                "Wipe right",
                                "Wipe left",
                                "Vertical blinds",
                                "Horizontal blinds",
                                "Checkerboard across",
                                "Checkerboard down",
                                "Random dissolve",
                                "Split vertical in",
                                "Split vertical out",
                                "Split horizontal in",
                                "Split horizontal out",
                                "Strips left down",
                                "Strips left up",
                                "Strips right down",
                                "Strips right up",
                                "Random bars horizontal",
                                "Random bars vertical",
                                "Fade",
                                "Random"};
  // Stops the test on a size mismatch, because the loop below uses one index for both arrays.
  ASSERT_EQ(TransitionCatalogue.size(), std::size(labels));
  for (std::size_t i = 0; i < TransitionCatalogue.size(); ++i) {
    const TransitionEntry& entry = TransitionCatalogue[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(std::string(entry.label), labels[i]);
    // Up to index 22 the index is also the reveal number: "Wipe up" is entry 4 and must carry
    // revealTransition 4. The last two entries use other effects.
    if (i < 23) {
      EXPECT_EQ(entry.effect, EngineEffect::Reveal);
      EXPECT_EQ(entry.revealTransition, static_cast<int32_t>(i));
    }
  }
  EXPECT_EQ(TransitionCatalogue[23].effect, EngineEffect::Blend);
  EXPECT_EQ(TransitionCatalogue[24].effect, EngineEffect::RandomPerPage);
}

TEST(SettingsCatalogue, DefaultEffectIsTheFade) {
  // Must hold before the next line indexes the array with the default.
  ASSERT_TRUE(IsCatalogueIndex(kDefaultEffect));
  EXPECT_EQ(std::string(TransitionCatalogue[kDefaultEffect].label), "Fade");
}

TEST(SettingsCatalogue, StoredValuesOutsideTheListNameNoEntry) {
  // With 25 entries the last valid index is 24, so 25 and -1 are the nearest values refused.
  for (int32_t effect : {-1, 25, 30, INT32_MIN, INT32_MAX}) EXPECT_FALSE(IsCatalogueIndex(effect)) << effect;
  for (int32_t effect : {0, 7, 24}) EXPECT_TRUE(IsCatalogueIndex(effect)) << effect;
}

}  // namespace
}  // namespace settings
