#include "config/config_form.h"

#include <commctrl.h>

#include <optional>

#include "config/jpeg_bitmap.h"
#include "config/program_icon.h"
#include "config/product_about.h"
#include "resource_ids.h"
#include "saver_host/win/host_window.h"
#include "settings/settings_key.h"
#include "settings/transition_catalogue.h"
#include "settings/win/settings_store.h"
#include "ui/application.h"
#include "ui/dpi.h"
#include "ui/registry.h"
#include "ui/resource_stream.h"

namespace config {
namespace {

constexpr int kClientWidth = 513;
constexpr int kClientHeight = 401;
constexpr char kStoredCaption[] = "Vorlage";

// WS_CAPTION without WS_SYSMENU: a dialog frame with no system menu and no close box.
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN;
constexpr DWORD kDialogExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;

// "ActiveTabSheet" for the page that showed; the Tips page stores nothing.
std::optional<int32_t> ActiveTabSheetFor(ConfigPage page) {
  switch (page) {
    case ConfigPage::Options:
      return 1;
    case ConfigPage::Links:
      return 2;
    case ConfigPage::About:
      return 3;
    case ConfigPage::Tips:
      break;
  }
  return std::nullopt;
}

}  // namespace

TConfig::TConfig() {
  caption_ = kStoredCaption;
  // Tab, Enter and Escape are handled in PreTranslateMessage; the rest as in a dialog.
  dialogKeys_ = true;
}

TConfig::~TConfig() {
  // Destroy the controls while the fonts and pictures they show still exist.
  if (Handle()) DestroyWindow(Handle());
  // The application's window outlives the icons it was given.
  if (HWND application = ui::Application::Instance().Handle()) ShowProgramIcons(application, ProgramIcons{});
  if (disabledHost_) EnableWindow(disabledHost_, TRUE);
}

void TConfig::CreateParams(ui::CreateParams& params) {
  ui::Form::CreateParams(params);
  params.style = kDialogStyle;
  params.exStyle = kDialogExStyle;
  // Laid out for the screen's DPI; once the window exists it follows the DPI of its own monitor.
  dpi_ = ui::SystemDpi();
  const SIZE frame = FrameSize(dpi_);
  params.width = frame.cx;
  params.height = frame.cy;
  params.x = (GetSystemMetrics(SM_CXSCREEN) - params.width) / 2;
  params.y = (GetSystemMetrics(SM_CYSCREEN) - params.height) / 2;

  // A handle that names no window would make the platform refuse the dialog: it opens without owner.
  HWND host = saver_host::HostWindowHandle();
  if (host && IsWindow(host)) {
    params.parent = host;
    EnableWindow(host, FALSE);
    disabledHost_ = host;
    HWND application = ui::Application::Instance().Handle();
    SetWindowLongPtrA(application, GWL_EXSTYLE, GetWindowLongPtrA(application, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
  } else {
    // Not started by the display settings: the dialog stands on its own and has a task-bar button.
    params.exStyle |= WS_EX_APPWINDOW;
  }
}

SIZE TConfig::FrameSize(int dpi) const {
  const auto style = static_cast<DWORD>(Handle() ? GetWindowLongPtrA(Handle(), GWL_STYLE) : kDialogStyle);
  const auto exStyle = static_cast<DWORD>(Handle() ? GetWindowLongPtrA(Handle(), GWL_EXSTYLE) : kDialogExStyle);
  return ui::FrameSizeForClient(ui::ScaleForDpi(kClientWidth, dpi), ui::ScaleForDpi(kClientHeight, dpi), style, exStyle,
                                dpi);
}

void TConfig::ApplyDpi(int dpi, const RECT* suggested) {
  if (dpi <= 0) return;
  dpi_ = dpi;
  const SIZE frame = FrameSize(dpi);
  RECT now{};
  GetWindowRect(Handle(), &now);
  const POINT at = suggested ? POINT{suggested->left, suggested->top} : POINT{now.left, now.top};
  SetWindowPos(Handle(), nullptr, at.x, at.y, frame.cx, frame.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  // Where the frame does not scale as the system said (Wine keeps its caption), the client area
  // still gets exactly its size.
  RECT client{};
  GetClientRect(Handle(), &client);
  const int dx = ui::ScaleForDpi(kClientWidth, dpi) - client.right;
  const int dy = ui::ScaleForDpi(kClientHeight, dpi) - client.bottom;
  if (dx || dy) {
    SetWindowPos(Handle(), nullptr, 0, 0, frame.cx + dx, frame.cy + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  layout_.Rescale(dpi);
  ShowIcons();
}

void TConfig::ShowIcons() {
  // The program's icon on the dialog's task-bar button and in Alt+Tab, for both windows that can
  // show there, at the sizes of the dialog's DPI. The icons shown until now go once replaced.
  ProgramIcons icons = LoadProgramIcons(dpi_);
  for (HWND window : {Handle(), ui::Application::Instance().Handle()}) ShowProgramIcons(window, icons);
  icons_ = std::move(icons);
}

void TConfig::FormCreate() {
  // The window may have come up on a monitor of another DPI than the screen's.
  if (const int dpi = ui::WindowDpi(Handle()); dpi != dpi_) {
    ApplyDpi(dpi, nullptr);
  } else {
    ShowIcons();
  }
  layout_.LoadPicture(ControlId::Image1, InfoPictureResource, true, true);
  LoadSettings();
  SetWindowTextA(Handle(), product::kTitle);
}

void TConfig::LoadSettings() {
  ShowPage(ConfigPage::Tips);
  const int32_t effect = settings::ReadEffect();
  // An index the catalogue does not have leaves the list without a selection.
  WPARAM selection = settings::IsCatalogueIndex(effect) ? static_cast<WPARAM>(effect) : static_cast<WPARAM>(-1);
  SendMessageA(Control(ControlId::comboEffekt), CB_SETCURSEL, selection, 0);
}

void TConfig::SaveSettings() {
  ui::Registry registry;
  settings::OpenSettingsKey(registry);  // without the key each write fails and is reported
  if (std::optional<int32_t> sheet = ActiveTabSheetFor(ShowingPage())) {
    registry.WriteInteger(settings::kActiveTabSheetValueName, *sheet);
  }
  auto selected = static_cast<int32_t>(SendMessageA(Control(ControlId::comboEffekt), CB_GETCURSEL, 0, 0));
  registry.WriteInteger(settings::kEffectValueName, selected < 0 ? -1 : selected);
}

void TConfig::Button9Click() {
  SaveSettings();
  Close();
}

void TConfig::Button10Click() { Close(); }

void TConfig::FormClose() {
  if (!disabledHost_) return;
  EnableWindow(disabledHost_, TRUE);
  SetForegroundWindow(disabledHost_);
  disabledHost_ = nullptr;
}

ConfigPage TConfig::ShowingPage() const {
  auto index = static_cast<int>(SendMessageA(Control(ControlId::PageControl1), TCM_GETCURSEL, 0, 0));
  return static_cast<ConfigPage>(index);
}

void TConfig::ShowPage(ConfigPage page) {
  SendMessageA(Control(ControlId::PageControl1), TCM_SETCURSEL, static_cast<WPARAM>(page), 0);
  // Show the new page before hiding the old one, so nothing flashes in between.
  ShowWindow(Control(PageControlOf(page)), SW_SHOW);
  for (ConfigPage other : {ConfigPage::Options, ConfigPage::Links, ConfigPage::About, ConfigPage::Tips}) {
    if (other != page) ShowWindow(Control(PageControlOf(other)), SW_HIDE);
  }
}

bool TConfig::HandleMessage(ui::Message& message) {
  switch (message.msg) {
    case WM_CREATE:
      // The stored layout exists before FormCreate runs, as it does for every form of the class library.
      layout_.Build(Handle(), dpi_);
      message.result = 0;
      return true;
    case WM_COMMAND:
      return HandleCommand(message);
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(message.lParam);
      if (header->hwndFrom == Control(ControlId::PageControl1) && header->code == TCN_SELCHANGE) {
        ShowPage(ShowingPage());
        message.result = 0;
        return true;
      }
      return false;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(message.lParam);
      if (item->hwndItem != Control(ControlId::AboutShape4)) return false;
      DrawShape(*item);
      message.result = TRUE;
      return true;
    }
    case WM_CTLCOLORSTATIC:
      return HandleColour(message);
    case WM_DPICHANGED:
      // Moved to a monitor of another DPI: the system suggests where, the layout scales again.
      ApplyDpi(LOWORD(message.wParam), reinterpret_cast<const RECT*>(message.lParam));
      message.result = 0;
      return true;
    case WM_SETCURSOR:
      return HandleCursor(message);
    case WM_ACTIVATE:
      return HandleActivate(message);
    default:
      return false;
  }
}

bool TConfig::HandleColour(ui::Message& message) {
  auto dc = reinterpret_cast<HDC>(message.wParam);
  HWND control = reinterpret_cast<HWND>(message.lParam);
  std::optional<ControlKind> kind = layout_.KindOf(control);
  if (!kind) return false;
  switch (*kind) {
    case ControlKind::LinkText:
      SetTextColor(dc, RGB(0, 0, 255));
      SetBkColor(dc, RGB(255, 255, 255));
      message.result = reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
      return true;
    case ControlKind::Memo:
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, RGB(255, 255, 255));
      message.result = reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
      return true;
    case ControlKind::LinkArea:
      // No picture of its own: the page's background shows through.
      SetBkMode(dc, TRANSPARENT);
      message.result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
      return true;
    default:
      return false;
  }
}

bool TConfig::HandleCursor(ui::Message& message) {
  if (LOWORD(message.lParam) != HTCLIENT) return false;
  HWND control = reinterpret_cast<HWND>(message.wParam);
  std::optional<ControlKind> kind = layout_.KindOf(control);
  if (!kind) return false;
  LPCSTR cursor = nullptr;
  switch (*kind) {
    case ControlKind::LinkArea:
    case ControlKind::LinkPicture:
    case ControlKind::LinkText:
      cursor = IDC_HAND;
      break;
    case ControlKind::Memo:
      cursor = IDC_ARROW;
      break;
    default:
      return false;
  }
  SetCursor(LoadCursorA(nullptr, cursor));
  message.result = TRUE;
  return true;
}

bool TConfig::HandleActivate(ui::Message& message) {
  if (LOWORD(message.wParam) == WA_INACTIVE) {
    HWND focus = GetFocus();
    focusOnDeactivate_ = focus && IsChild(Handle(), focus) ? focus : nullptr;
    return false;
  }
  // Back to the control that had the focus, or to the page tabs, first in the tab order.
  HWND focus =
      focusOnDeactivate_ && IsWindowVisible(focusOnDeactivate_) ? focusOnDeactivate_ : Control(ControlId::PageControl1);
  SetFocus(focus);
  message.result = 0;
  return true;
}

void TConfig::DrawShape(const DRAWITEMSTRUCT& item) {
  FillRect(item.hDC, &item.rcItem, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ui::UniqueBrush frame(CreateSolidBrush(RGB(128, 128, 128)));
  RECT edge = item.rcItem;
  for (int line = 0; line < layout_.Scaled(1); ++line) {
    FrameRect(item.hDC, &edge, frame.get());
    InflateRect(&edge, -1, -1);
  }
}

}  // namespace config
