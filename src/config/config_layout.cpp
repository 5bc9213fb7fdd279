/*
 * Turns one constant table into the child windows of the settings dialog and keeps them matched to
 * the DPI. Build creates the windows row by row, then lines up the link texts and loads the
 * pictures; Rescale walks the same table to refit what exists. The table holds 96 DPI values, so
 * places and font heights are scaled from it afresh each time and rounding does not add up over
 * several moves. Windows, bitmaps and picture sources sit in parallel arrays with one slot per
 * control id, and the bitmaps and fonts are owned here while the controls merely show them.
 */
#include "config/config_layout.h"

#include <commctrl.h>

#include "config/about_text.h"
#include "config/config_pictures.h"
#include "config/jpeg_bitmap.h"
#include "resource_ids.h"
#include "settings/transition_catalogue.h"
#include "ui/application.h"
#include "ui/dpi.h"
#include "ui/font.h"
#include "ui/resource_stream.h"
#include "ui/ui_error.h"
#include "ui/wide_text.h"

namespace config {
namespace {

using enum ControlId;
using K = ControlKind;

// Parents come before their children. Among the children of one parent the order is the stacking
// order from the top: the clickable areas lie above the background picture they cover.
constexpr ControlLayout kLayout[] = {
    {PageControl1, None, {5, 5, 502, 354}, K::TabControl, nullptr},
    {t1, PageControl1, {}, K::Page, "Options"},
    {t2, PageControl1, {}, K::Page, "Links"},
    {t3, PageControl1, {}, K::Page, "About"},
    {t4, PageControl1, {}, K::Page, "Tips"},
    // Options
    {GroupBox4, t1, {4, 3, 485, 54}, K::GroupBox, " Transition  "},
    {comboEffekt, GroupBox4, {10, 20, 447, 21}, K::DropDownList, nullptr},
    {GroupBox10, t1, {4, 60, 485, 261}, K::GroupBox, " Info  "},
    {Image1, GroupBox10, {12, 14, 445, 241}, K::LinkPicture, nullptr},
    // Links
    {Image3, t2, {8, 16, 289, 65}, K::LinkArea, nullptr},
    {Image4, t2, {8, 80, 289, 65}, K::LinkArea, nullptr},
    {Image5, t2, {8, 144, 289, 65}, K::LinkArea, nullptr},
    {Image6, t2, {8, 208, 289, 65}, K::LinkArea, nullptr},
    {Image7, t2, {8, 272, 289, 22}, K::LinkArea, nullptr},
    {Image8, t2, {8, 294, 289, 22}, K::LinkArea, nullptr},
    {Image9, t2, {296, 16, 193, 305}, K::LinkArea, nullptr},
    {Image2, t2, {4, 8, 486, 313}, K::Picture, nullptr},
    // About: the link texts cover two lines of the About text, which lies on the white frame
    {StaticText1, t3, {124, 201, 89, 17}, K::LinkText, "Quillmarsh"},
    {StaticText5, t3, {124, 240, 89, 17}, K::LinkText, "Quillmarsh"},
    {Button1, t3, {344, 229, 100, 25}, K::Button, "Donate..."},
    {Image10, t3, {344, 100, 100, 100}, K::LinkPicture, nullptr},
    {Memo1, t3, {6, 32, 323, 273}, K::Memo, nullptr},
    {AboutShape4, t3, {4, 8, 486, 310}, K::Shape, nullptr},
    // Tips
    {Image13, t4, {16, 14, 465, 137}, K::LinkArea, nullptr},
    {Image12, t4, {16, 176, 217, 137}, K::LinkArea, nullptr},
    {Image11, t4, {256, 176, 225, 137}, K::LinkArea, nullptr},
    {Image14, t4, {4, 8, 486, 313}, K::Picture, nullptr},
    // The button bar
    {Panel1, None, {0, 360, 513, 41}, K::Panel, nullptr},
    {Button10, Panel1, {424, 8, 83, 25}, K::Button, "Abbrechen"},
    {Button9, Panel1, {332, 8, 83, 25}, K::DefaultButton, "OK"},
};

constexpr int kVisibleListRows = 20;
constexpr int kAboutLineHeight = 13;  // a line of the About text in the stored layout
// Must match the line spacing of the stored font at 96 DPI, because AlignLinkTexts divides by it
// to find which line a link covers.
constexpr int kClosedComboHeight = 21;

// Does no range check: operator[] turns None away and IdOf tests the number before they call it.
size_t IndexOf(ControlId id) { return static_cast<size_t>(static_cast<int>(id) - kFirstControlNumber); }

// Returns nullptr for an id that has no row. None is such an id, and KindOf relies on that for
// foreign windows.
const ControlLayout* LayoutOf(ControlId id) {
  for (const ControlLayout& layout : kLayout) {
    if (layout.id == id) return &layout;
  }
  return nullptr;
}

struct WindowKind {
  const char* windowClass;
  DWORD style;
};

// SS_NOTIFY is what makes a static control a link: with it the control reports clicks through
// WM_COMMAND and receives the mouse itself, without it the mouse falls through to what lies
// behind. Pages and panels get a null class because Create makes them as containers and does not
// ask here.
WindowKind WindowKindOf(ControlKind kind) {
  switch (kind) {
    case K::TabControl:
      return {WC_TABCONTROLA, WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | TCS_MULTILINE};
    case K::GroupBox:
      return {WC_BUTTONA, BS_GROUPBOX | WS_CLIPCHILDREN};
    case K::DropDownList:
      return {WC_COMBOBOXA, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP};
    case K::Picture:
      return {WC_STATICA, SS_BITMAP};
    case K::LinkPicture:
      return {WC_STATICA, SS_BITMAP | SS_NOTIFY};
    case K::LinkArea:
      return {WC_STATICA, SS_LEFT | SS_NOTIFY};
    case K::Shape:
      // Clipped by the controls above it, so its white face never paints over them.
      return {WC_STATICA, SS_OWNERDRAW | WS_CLIPSIBLINGS};
    case K::Memo:
      return {WC_EDITA, ES_MULTILINE | ES_CENTER | ES_READONLY | WS_CLIPSIBLINGS};
    case K::LinkText:
      return {WC_STATICA, SS_CENTER | SS_NOTIFY | SS_NOPREFIX};
    case K::Button:
      return {WC_BUTTONA, BS_PUSHBUTTON | BS_NOTIFY | WS_TABSTOP};
    case K::DefaultButton:
      return {WC_BUTTONA, BS_DEFPUSHBUTTON | BS_NOTIFY | WS_TABSTOP};
    case K::Page:
    case K::Panel:
      break;
  }
  return {nullptr, 0};
}

// The area left for a page depends on the tab row, so at least one tab must have been added before
// this is called. The result is in the tab control's client coordinates, which suits pages as its
// children.
ui::Place PageArea(HWND tabControl) {
  RECT area{};
  GetClientRect(tabControl, &area);
  SendMessageA(tabControl, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  return {area.left, area.top, area.right - area.left, area.bottom - area.top};
}

// Appending at the current count makes the tab index follow the table order of the pages. ShowPage
// and ShowingPage convert between tab index and ConfigPage with a plain cast, so that order must
// stay.
void AddTab(HWND tabControl, const char* caption) {
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<char*>(caption);
  int count = static_cast<int>(SendMessageA(tabControl, TCM_GETITEMCOUNT, 0, 0));
  if (SendMessageA(tabControl, TCM_INSERTITEMA, count, reinterpret_cast<LPARAM>(&item)) < 0) {
    throw ui::UiError(std::string("Cannot add the page ") + caption);
  }
}

// The combo box has no sorting style, so a row's index equals its catalogue index. LoadSettings
// selects by that index and SaveSettings stores it; sorting the list would change what a stored
// "Effect" means.
void FillEffectList(HWND combo) {
  for (const settings::TransitionEntry& entry : settings::TransitionCatalogue) {
    if (SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.label)) < 0) {
      throw ui::UiError("Cannot fill the list of transitions");
    }
  }
}

// The closed field keeps the layout's height, the dropped list shows its rows without scrolling.
void SizeEffectList(HWND combo, ui::Place place, int closedComboHeight) {
  // The closed height follows the font and differs between platforms by a few pixels; what the
  // field height means differs too, so correct it by what the window shows.
  auto fieldHeight = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
  // Each pass moves the field height by the error still visible: with 21 wanted, 23 shown and a
  // field of 15, the field becomes 13. Three passes are the limit, so a platform that never
  // settles on the exact height cannot hang the dialog.
  for (int attempt = 0; attempt < 3; ++attempt) {
    int closedHeight = ui::PlaceInParent(combo).height;
    if (closedHeight == closedComboHeight) break;
    fieldHeight += closedComboHeight - closedHeight;
    SendMessageA(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), fieldHeight);
  }
  SendMessageA(combo, CB_SETMINVISIBLE, kVisibleListRows, 0);
  // Without version 6 of the controls the dropped height is the window height.
  auto rowHeight = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
  // For a drop-down list this height covers the closed field plus the list. With a closed height
  // of 21 and rows of 13 it is 21 + 20 * 13 + 2 = 283.
  SetWindowPos(combo, nullptr, 0, 0, place.width, closedComboHeight + kVisibleListRows * rowHeight + 2,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// Works only while t1 to t4 are numbered consecutively in the order of ConfigPage, whose first
// value must be 0.
ControlId PageControlOf(ConfigPage page) {
  return static_cast<ControlId>(static_cast<int>(t1) + static_cast<int>(page));
}

// Gives nullptr for a control that is not created yet, which is why Create can look up a parent
// only if its row came earlier.
HWND ConfigLayout::operator[](ControlId id) const {
  if (id == None) return nullptr;
  return windows_[IndexOf(id)];
}

// The id number alone proves nothing, as another window may carry the same one. The number is
// first checked to be a known control, which keeps the array index in range, and then the stored
// handle must be this very window.
ControlId ConfigLayout::IdOf(HWND control) const {
  if (!control) return None;
  int number = GetDlgCtrlID(control);
  if (!ControlName(number)) return None;
  auto id = static_cast<ControlId>(number);
  return windows_[IndexOf(id)] == control ? id : None;
}

std::optional<ControlKind> ConfigLayout::KindOf(HWND control) const {
  const ControlLayout* layout = LayoutOf(IdOf(control));
  if (!layout) return std::nullopt;
  return layout->kind;
}

int ConfigLayout::Scaled(int length) const { return ui::ScaleForDpi(length, dpi_); }

// Edges scaled, not sizes: controls that touch in the stored layout still touch.
ui::Place ConfigLayout::Scaled(ui::Place place) const {
  // Image7 ends at 272 + 22 = 294, where Image8 begins. At 120 DPI that edge is 367.5, and both
  // controls use the same rounded value; scaling the height of 22 separately could leave a gap or
  // an overlap.
  const int left = Scaled(place.left);
  const int top = Scaled(place.top);
  return {left, top, Scaled(place.left + place.width) - left, Scaled(place.top + place.height) - top};
}

void ConfigLayout::MakeFonts() {
  const int pixelHeight = Scaled(ui::FontStyle{}.pixelHeight);
  font_ = ui::CreatePixelFont({.pixelHeight = pixelHeight});
  linkFont_ = ui::CreatePixelFont({.pixelHeight = pixelHeight, .underline = true});
}

// The order matters: scaling reads dpi_, Create hands out the fonts, and the links and pictures
// need the finished windows. An exception from Create leaves this method, whereas a picture that
// fails is only reported.
void ConfigLayout::Build(HWND form, int dpi) {
  dpi_ = dpi;
  MakeFonts();
  for (const ControlLayout& layout : kLayout) {
    windows_[IndexOf(layout.id)] = Create(layout, form);
  }
  AlignLinkTexts();
  LoadStoredPictures();
}

// Needs Memo1 to have its text, font and place already, since it asks the edit control where its
// lines are. Both Build and Rescale therefore call it after their loop over the table.
void ConfigLayout::AlignLinkTexts() {
  // The link texts cover lines of the About text. Its lines are 13 pixels apart only at 96 DPI;
  // elsewhere the font's own line height decides, so each link goes to the top of its line.
  if (dpi_ == ui::kDefaultDpi) return;
  const ControlLayout* memo = LayoutOf(Memo1);
  HWND memoWindow = (*this)[Memo1];
  // Gives the y of a line's first character, or -1 if the text has no such line. The coordinate is
  // a signed 16-bit value in the high word, hence the cast through short.
  const auto lineTop = [memoWindow](int line) {
    const LRESULT first = SendMessageA(memoWindow, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
    const LRESULT position = first < 0 ? -1 : SendMessageA(memoWindow, EM_POSFROMCHAR, static_cast<WPARAM>(first), 0);
    return position < 0 ? -1 : static_cast<int>(static_cast<short>(HIWORD(position)));
  };
  const int firstTop = lineTop(0);
  const ui::Place memoPlace = ui::PlaceInParent(memoWindow);
  for (ControlId id : {StaticText1, StaticText5}) {
    const ControlLayout* link = LayoutOf(id);
    // Lines count from 0: StaticText1 gives (201 - 32) / 13 = 13 and StaticText5 gives (240 - 32)
    // / 13 = 16. Moving a link or the memo in the table changes which line is covered.
    const int line = (link->place.top - memo->place.top) / kAboutLineHeight;
    const int top = lineTop(line);
    if (top < 0 || firstTop < 0) continue;  // keeps its scaled place
    const ui::Place place = Scaled(link->place);
    SetWindowPos((*this)[id], nullptr, place.left, memoPlace.top + top - firstTop, place.width, place.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void ConfigLayout::Rescale(int dpi) {
  if (dpi == dpi_) return;
  dpi_ = dpi;
  // The controls take the new fonts before the old ones go.
  ui::UniqueFont oldFont = std::move(font_);
  // Both old fonts live in these locals until the method returns, well after the loop has given
  // every control its new one.
  ui::UniqueFont oldLinkFont = std::move(linkFont_);
  MakeFonts();
  for (const ControlLayout& layout : kLayout) {
    HWND control = (*this)[layout.id];
    // The font is set before the size because SizeEffectList measures heights that follow the
    // font.
    ui::SetControlFont(control, layout.kind == K::LinkText ? linkFont_.get() : font_.get());
    // Parents come first: a page's tab control already has its new size and font.
    const ui::Place place = layout.kind == K::Page ? PageArea((*this)[layout.parent]) : Scaled(layout.place);
    SetWindowPos(control, nullptr, place.left, place.top, place.width, place.height, SWP_NOZORDER | SWP_NOACTIVATE);
    if (layout.kind == K::DropDownList) SizeEffectList(control, place, Scaled(kClosedComboHeight));
  }
  AlignLinkTexts();
  for (const ControlLayout& layout : kLayout) {
    // A copy, since LoadPicture writes to this same array entry while the values are in use.
    const PictureSource source = pictureSources_[IndexOf(layout.id)];
    if (!source.resource) continue;
    try {
      // Starts again from the resource instead of stretching the bitmap on show, so repeated DPI
      // changes do not blur it. If loading throws, SetPicture is not reached and the control keeps
      // its previous picture.
      LoadPicture(layout.id, source.resource, source.isJpeg, source.autoSize);
    } catch (const std::exception& error) {
      ui::Application::Instance().ShowException(error);
    }
  }
  RedrawWindow(GetAncestor((*this)[PageControl1], GA_ROOT), nullptr, nullptr,
               RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
}

HWND ConfigLayout::Create(const ControlLayout& layout, HWND form) {
  HWND parent = layout.parent == None ? form : (*this)[layout.parent];
  const int id = static_cast<int>(layout.id);
  HWND control = nullptr;
  switch (layout.kind) {
    case K::Page:
      // The tab comes first because PageArea measures the space that the tab row leaves.
      AddTab(parent, layout.text);
      control = ui::CreateContainer(parent, id, PageArea(parent), WS_CLIPSIBLINGS);
      // The page control starts on its first page.
      if (layout.id != t1) ShowWindow(control, SW_HIDE);
      break;
    case K::Panel:
      control = ui::CreateContainer(parent, id, Scaled(layout.place));
      break;
    default: {
      WindowKind kind = WindowKindOf(layout.kind);
      control = ui::CreateChildControl(parent, id, kind.windowClass, layout.text ? layout.text : "", kind.style, 0,
                                       Scaled(layout.place));
      break;
    }
  }
  // Each control goes below the ones made before it: the table order is the stacking order.
  SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ui::SetControlFont(control, layout.kind == K::LinkText ? linkFont_.get() : font_.get());
  // comboEffekt and Image1 are children of group boxes, so their notifications go to the box and
  // not directly to the form.
  if (layout.kind == K::GroupBox) ui::MakeContainer(control);
  // The text is set as UTF-16 through the wide call, so its characters do not depend on the ANSI
  // code page.
  if (layout.kind == K::Memo) SetWindowTextW(control, ui::Utf16(AboutText(ProductAbout())).c_str());
  if (layout.kind == K::DropDownList) {
    FillEffectList(control);
    SizeEffectList(control, Scaled(layout.place), Scaled(kClosedComboHeight));
  }
  return control;
}

void ConfigLayout::SetPicture(ControlId id, ui::UniqueBitmap picture, bool autoSize) {
  HWND control = (*this)[id];
  // Read before the picture is set, because a bitmap static resizes itself to the picture it is
  // given.
  ui::Place place = ui::PlaceInParent(control);
  SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture.get()));
  // The previous bitmap is deleted by this assignment, so it must come after the control has
  // switched to the new one.
  pictures_[IndexOf(id)] = std::move(picture);
  if (!autoSize) {
    SetWindowPos(control, nullptr, 0, 0, place.width, place.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void ConfigLayout::LoadPicture(ControlId id, int resource, bool isJpeg, bool autoSize) {
  // Recorded before loading, so a picture that fails now is tried again at the next Rescale.
  pictureSources_[IndexOf(id)] = PictureSource{resource, isJpeg, autoSize};
  ui::UniqueBitmap picture;
  if (isJpeg) {
    const std::span<const uint8_t> jpeg = ui::ResourceBytes(resource);
    picture = dpi_ == ui::kDefaultDpi ? DecodeJpegToBitmap(jpeg) : ScaledJpegPicture(jpeg, dpi_);
  } else {
    picture = ui::UniqueBitmap(
        static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(resource), IMAGE_BITMAP, 0, 0, 0)));
    if (!picture) throw ui::UiError("Resource " + std::to_string(resource) + " not found");
    // The unscaled bitmap stays owned by picture while it is read, and is freed when the scaled
    // one replaces it.
    if (dpi_ != ui::kDefaultDpi) picture = ScaledBitmapPicture(picture.get(), dpi_);
  }
  SetPicture(id, std::move(picture), autoSize);
}

void ConfigLayout::LoadStoredPictures() {
  struct StoredPicture {
    ControlId id;
    int resource;
    bool isJpeg;
  };
  constexpr StoredPicture kStored[] = {
      {Image2, IDR_LINKS_BACKGROUND, true},
      {Image14, IDR_TIPS_BACKGROUND, true},
      {Image10, IDB_ABOUT_PICTURE, false},
  };
  for (const StoredPicture& stored : kStored) {
    try {
      // Image10 alone takes its picture's size; the two backgrounds keep their stored place. The
      // try block inside the loop lets the remaining pictures load after one fails.
      LoadPicture(stored.id, stored.resource, stored.isJpeg, stored.id == Image10);
    } catch (const std::exception& error) {
      ui::Application::Instance().ShowException(error);
    }
  }
}

}  // namespace config
