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
  // Creates every control in `form`, laid out for `dpi`: at 96 exactly as stored, elsewhere every
  // place, font and picture scaled by dpi/96. A stored picture that cannot be loaded is reported
  // and the layout goes on without it.
  void Build(HWND form, int dpi);
  // Lays every control out again for another DPI (the dialog moved to another monitor).
  void Rescale(int dpi);
  int Dpi() const { return dpi_; }
  // A length of the stored layout at the layout's DPI.
  int Scaled(int length) const;

  HWND operator[](ControlId id) const;
  // Which control of the layout a window is: None and nothing for windows that are none of them.
  ControlId IdOf(HWND control) const;
  std::optional<ControlKind> KindOf(HWND control) const;

  // Shows the JPEG (RCDATA) or bitmap resource `resource` in a picture control, drawn for the
  // layout's DPI, and keeps it from then on. An auto-size control takes the picture's size; another
  // keeps its place and shows the picture from its top left corner. Throws UiError when the
  // picture cannot be loaded.
  void LoadPicture(ControlId id, int resource, bool isJpeg, bool autoSize);

 private:
  struct PictureSource {
    int resource = 0;  // 0: none
    bool isJpeg = false;
    bool autoSize = false;
  };
  HWND Create(const ControlLayout& layout, HWND form);
  ui::Place Scaled(ui::Place place) const;
  void MakeFonts();
  void AlignLinkTexts();
  void LoadStoredPictures();
  void SetPicture(ControlId id, ui::UniqueBitmap picture, bool autoSize);

  int dpi_ = 96;
  std::array<HWND, kControlCount> windows_{};
  std::array<ui::UniqueBitmap, kControlCount> pictures_;
  std::array<PictureSource, kControlCount> pictureSources_{};
  ui::UniqueFont font_;
  ui::UniqueFont linkFont_;
};

// The page control (t1 ... t4) of a page of PageControl1.
ControlId PageControlOf(ConfigPage page);

}  // namespace config
