#pragma once
// The stored layout of the settings dialog: every control with its parent, place, kind and
// caption, created as real child windows, with the stored pictures of the Links, About and Tips pages.
#include <windows.h>

#include <array>
#include <optional>

#include "config/config_controls.h"
#include "ui/child_controls.h"
#include "ui/win_handles.h"

namespace config {

enum class ControlKind {
  TabControl,
  Page,
  GroupBox,
  DropDownList,
  Picture,      // a picture without a link
  LinkPicture,  // a picture that is a link
  LinkArea,     // a clickable area without a picture, over a page's background picture
  Shape,        // a white rectangle with a grey frame
  Memo,
  LinkText,
  Button,
  DefaultButton,
  Panel,
};

struct ControlLayout {
  ControlId id;
  ControlId parent;
  ui::Place place;  // pages take the page area of their tab control instead
  ControlKind kind;
  const char* text;
};

class ConfigLayout {
 public:
  // Creates every control in `form`. A stored picture that cannot be loaded is reported and the
  // layout goes on without it.
  void Build(HWND form);

  HWND operator[](ControlId id) const;
  // Which control of the layout a window is: None and nothing for windows that are none of them.
  ControlId IdOf(HWND control) const;
  std::optional<ControlKind> KindOf(HWND control) const;

  // Shows `picture` in a picture control, which keeps it from then on. An auto-size control takes
  // the picture's size; another keeps its place and shows the picture from its top left corner.
  void SetPicture(ControlId id, ui::UniqueBitmap picture, bool autoSize);

 private:
  HWND Create(const ControlLayout& layout, HWND form);
  void LoadStoredPictures();

  std::array<HWND, kControlCount> windows_{};
  std::array<ui::UniqueBitmap, kControlCount> pictures_;
  ui::UniqueFont font_;
  ui::UniqueFont linkFont_;
};

// The page control (t1 ... t4) of a page of PageControl1.
ControlId PageControlOf(ConfigPage page);

}  // namespace config
