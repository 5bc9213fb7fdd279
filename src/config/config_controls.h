#pragma once
// The controls of the settings dialog, named as in its stored layout. The numbers are the
// controls' window identifiers; outside tools (test probes) find a control by them.

namespace config {

enum class ControlId : int {
  None = 0,  // the form itself, as a parent
  PageControl1 = 1000,
  t1,
  t2,
  t3,
  t4,
  GroupBox4,
  comboEffekt,
  GroupBox10,
  Image1,
  Image2,
  Image3,
  Image4,
  Image5,
  Image6,
  Image7,
  Image8,
  Image9,
  AboutShape4,
  Memo1,
  Image10,
  StaticText1,
  StaticText5,
  Button1,
  Image14,
  Image13,
  Image12,
  Image11,
  Panel1,
  Button9,
  Button10,
};

inline constexpr int kFirstControlNumber = static_cast<int>(ControlId::PageControl1);
inline constexpr int kControlCount = static_cast<int>(ControlId::Button10) - kFirstControlNumber + 1;

// The control's name, or nullptr for a number that names no control.
const char* ControlName(int windowId);

// The pages of PageControl1 in tab order.
enum class ConfigPage : int { Options = 0, Links = 1, About = 2, Tips = 3 };

}  // namespace config
