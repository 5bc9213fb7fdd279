#pragma once
// TConfig, the settings dialog: the transition choice on the Options page, pages of links, an
// About page and tips. OK stores the choice (and the page that showed), Abbrechen leaves the
// settings alone. With a host window the dialog is owned by it and keeps it disabled while open.
#include <windows.h>

#include "config/config_controls.h"
#include "config/config_layout.h"
#include "config/link_targets.h"
#include "config/program_icon.h"
#include "ui/com_apartment.h"
#include "ui/form.h"

namespace config {

class TConfig : public ui::Form {
 public:
  TConfig();
  ~TConfig() override;

  // Reads "Effect" into the list (nothing selected for an index outside the catalogue) and
  // switches to the Tips page. Registry errors reach the caller.
  void LoadSettings();
  // Writes "ActiveTabSheet" (not for the Tips page) and "Effect" (-1 without a selection).
  void SaveSettings();

  void Button9Click();   // OK
  void Button10Click();  // Abbrechen

  // Links.
  void StaticText5Click();
  void StaticText1Click();
  void Image3Click();
  void Image5Click();
  void Image6Click();
  void Image7Click();
  void Image8Click();
  void Image1Click();
  void Button1Click();
  void Image13Click();
  void Image12Click();
  void Image11Click();

  HWND Control(ControlId id) const { return layout_[id]; }
  ConfigPage ShowingPage() const;
  void ShowPage(ConfigPage page);

 protected:
  void CreateParams(ui::CreateParams& params) override;
  void FormCreate() override;
  void FormClose() override;
  bool HandleMessage(ui::Message& message) override;
  bool PreTranslateMessage(MSG& message) override;

 private:
  void OpenLink(LinkTarget target);
  bool HandleCommand(ui::Message& message);
  bool HandleColour(ui::Message& message);
  bool HandleCursor(ui::Message& message);
  bool HandleActivate(ui::Message& message);
  void DrawShape(const DRAWITEMSTRUCT& item);
  // The window size for the dialog's client area at `dpi`, and laying the dialog out for a DPI
  // (at `suggested`'s top-left where the system names a place).
  SIZE FrameSize(int dpi) const;
  void ApplyDpi(int dpi, const RECT* suggested);
  void ShowIcons();

  // Keyboard (config_keyboard.cpp).
  void MoveFocus(bool forward);
  void TurnPage(bool forward);
  void PressFocusedOrDefaultButton();
  void ShowAsDefault(HWND button, bool isDefault);
  bool EffectListDroppedDown() const;

  ui::ComApartment com_;  // the links open through the shell
  ConfigLayout layout_;
  ProgramIcons icons_;  // what the dialog and the application's window show
  int dpi_ = 96;
  HWND disabledHost_ = nullptr;  // the host window this dialog disabled, until it enables it again
  HWND focusOnDeactivate_ = nullptr;
};

}  // namespace config
