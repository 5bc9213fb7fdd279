/*
 * Finds a control's name by its window identifier in a table that must follow the order of
 * ControlId; a name left out would shift the later ones and leave a null at the end, and still
 * compile.
 */
#include "config/config_controls.h"

#include <array>
#include <cstddef>

namespace config {
namespace {

// In the order of the numbers, starting at kFirstControlNumber.
constexpr std::array<const char*, kControlCount> kNames = {
    "PageControl1", "t1",          "t2",      "t3",      "t4",          "GroupBox4",   "comboEffekt", "GroupBox10",
    "Image1",       "Image2",      "Image3",  "Image4",  "Image5",      "Image6",      "Image7",      "Image8",
    "Image9",       "AboutShape4", "Memo1",   "Image10", "StaticText1", "StaticText5", "Button1",     "Image14",
    "Image13",      "Image12",     "Image11", "Panel1",  "Button9",     "Button10",
};

}  // namespace

const char* ControlName(int windowId) {
  int index = windowId - kFirstControlNumber;
  // Identifiers 1000 to 1029 give indexes 0 to 29; None (0) gives -1000 and so nullptr.
  if (index < 0 || index >= kControlCount) return nullptr;
  return kNames[static_cast<std::size_t>(index)];
}

}  // namespace config
