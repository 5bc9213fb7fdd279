// The dialog's commands: its buttons and the links of its pages.
#include "config/config_form.h"

#include <shellapi.h>

namespace config {
namespace {

using enum ControlId;

struct CommandRoute {
  ControlId control;
  void (TConfig::*handler)();
};

// Several controls share one handler, as the pages' links do.
constexpr CommandRoute kRoutes[] = {
    {Button9, &TConfig::Button9Click},         {Button10, &TConfig::Button10Click},
    {StaticText5, &TConfig::StaticText5Click}, {Image10, &TConfig::StaticText5Click},
    {StaticText1, &TConfig::StaticText1Click}, {Image3, &TConfig::Image3Click},
    {Image4, &TConfig::StaticText5Click},      {Image5, &TConfig::Image5Click},
    {Image9, &TConfig::Image5Click},           {Image6, &TConfig::Image6Click},
    {Image7, &TConfig::Image7Click},           {Image8, &TConfig::Image8Click},
    {Image1, &TConfig::Image1Click},           {Button1, &TConfig::Button1Click},
    {Image13, &TConfig::Image13Click},         {Image12, &TConfig::Image12Click},
    {Image11, &TConfig::Image11Click},
};

}  // namespace

bool TConfig::HandleCommand(ui::Message& message) {
  HWND control = reinterpret_cast<HWND>(message.lParam);
  ControlId id = layout_.IdOf(control);
  if (id == None) return false;
  const WORD code = HIWORD(message.wParam);
  // A focused button other than OK takes over the default frame while it has the focus.
  if ((id == Button1 || id == Button10) && (code == BN_SETFOCUS || code == BN_KILLFOCUS)) {
    ShowAsDefault(control, code == BN_SETFOCUS);
    ShowAsDefault(Control(Button9), code == BN_KILLFOCUS);
    message.result = 0;
    return true;
  }
  // BN_CLICKED and STN_CLICKED are both 0.
  if (code != BN_CLICKED) return false;
  for (const CommandRoute& route : kRoutes) {
    if (route.control == id) {
      (this->*route.handler)();
      message.result = 0;
      return true;
    }
  }
  return false;
}

void TConfig::OpenLink(LinkTarget target) {
  // A link that does not open is not reported: the shell tells the user itself where it can.
  ShellExecuteA(Handle(), "open", LinkAddress(target), nullptr, nullptr, SW_SHOW);
}

void TConfig::StaticText5Click() { OpenLink(LinkTarget::SiteAHome); }
void TConfig::StaticText1Click() { OpenLink(LinkTarget::SiteEHome); }
void TConfig::Image3Click() { OpenLink(LinkTarget::SiteBHome); }
void TConfig::Image5Click() { OpenLink(LinkTarget::SiteCHome); }
void TConfig::Image6Click() { OpenLink(LinkTarget::SiteDHome); }
void TConfig::Image7Click() { OpenLink(LinkTarget::SiteBFirstSubPage); }
void TConfig::Image8Click() { OpenLink(LinkTarget::SiteBSecondSubPage); }
void TConfig::Image1Click() { OpenLink(LinkTarget::SiteBProductPage); }
void TConfig::Button1Click() { OpenLink(LinkTarget::SiteFDonation); }
void TConfig::Image13Click() { OpenLink(LinkTarget::SiteFOtherProgram); }
void TConfig::Image12Click() { OpenLink(LinkTarget::SiteFGallery); }
void TConfig::Image11Click() { OpenLink(LinkTarget::SiteFSecondGallery); }

}  // namespace config
