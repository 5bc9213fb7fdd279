// The dialog's keyboard: the Tab order of its pages and buttons, Enter for the default button,
// and no cancel key.
#include "config/config_form.h"

#include <commctrl.h>

#include <vector>

namespace config {
namespace {

using enum ControlId;

bool KeyIsDown(int key) { return GetKeyState(key) < 0; }

}  // namespace

bool TConfig::EffectListDroppedDown() const {
  return SendMessageA(Control(comboEffekt), CB_GETDROPPEDSTATE, 0, 0) != 0;
}

bool TConfig::PreTranslateMessage(MSG& message) {
  if (message.message != WM_KEYDOWN) return false;
  switch (message.wParam) {
    case VK_TAB:
      // Ctrl+Tab turns the pages, as in every tabbed dialog.
      if (KeyIsDown(VK_CONTROL)) {
        TurnPage(!KeyIsDown(VK_SHIFT));
      } else {
        MoveFocus(!KeyIsDown(VK_SHIFT));
      }
      return true;
    case VK_RETURN:
      // An open list takes Enter to close itself.
      if (EffectListDroppedDown()) return false;
      PressFocusedOrDefaultButton();
      return true;
    case VK_ESCAPE:
      if (EffectListDroppedDown()) return false;
      return true;  // no cancel key: Escape does nothing
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      // Buttons have no use for the arrows: they move the focus along the Tab order.
      if (!(SendMessageA(message.hwnd, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)) return false;
      MoveFocus(message.wParam == VK_RIGHT || message.wParam == VK_DOWN);
      return true;
    default:
      return false;
  }
}

void TConfig::MoveFocus(bool forward) {
  // The page tabs, the showing page's own control, then Abbrechen and last OK.
  std::vector<HWND> order{Control(PageControl1)};
  if (ShowingPage() == ConfigPage::Options) order.push_back(Control(comboEffekt));
  if (ShowingPage() == ConfigPage::About) order.push_back(Control(Button1));
  order.push_back(Control(Button10));
  order.push_back(Control(Button9));

  HWND focus = GetFocus();
  size_t count = order.size();
  size_t next = forward ? 1 : 0;  // from outside the order: as if from the page tabs
  for (size_t i = 0; i < count; ++i) {
    if (order[i] == focus) {
      next = forward ? (i + 1) % count : (i + count - 1) % count;
      break;
    }
  }
  SetFocus(order[next]);
}

void TConfig::TurnPage(bool forward) {
  constexpr int kPageCount = 4;
  int page = static_cast<int>(ShowingPage());
  ShowPage(static_cast<ConfigPage>((page + (forward ? 1 : kPageCount - 1)) % kPageCount));
}

void TConfig::PressFocusedOrDefaultButton() {
  HWND button = Control(Button9);
  HWND focus = GetFocus();
  if (focus == Control(Button1) || focus == Control(Button10)) button = focus;
  SendMessageA(Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void TConfig::ShowAsDefault(HWND button, bool isDefault) {
  SendMessageA(button, BM_SETSTYLE, (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | BS_NOTIFY, TRUE);
}

}  // namespace config
