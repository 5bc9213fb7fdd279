#pragma once
// The form base: one top-level (or child) window with overridable creation parameters, events, a
// replaceable window procedure and a modal show.
#include <windows.h>

#include <functional>
#include <string>

#include "ui/win_handles.h"
#include "ui/window.h"

namespace ui {

// A window procedure that handles one message and sets its result.
using WindowProcedure = std::function<void(Message&)>;

enum class WindowState { Normal, Maximized };

constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;

class Form : public Window {
 public:
  Form();
  ~Form() override;

  // Creates the window from CreateParams, then raises FormCreate. Throws UiError when the platform
  // refuses the window; errors raised by FormCreate are reported and creation goes on.
  void Create();

  // The window procedure in force, and the standard one of this form (bound to it).
  void SetWindowProc(WindowProcedure procedure) { windowProc_ = std::move(procedure); }
  WindowProcedure StandardWindowProc();

  // Shows the form, raises FormActivate, and handles messages until the form is closed (FormClose
  // is raised on the way out) or the quit message is taken. Hides the form afterwards.
  int ShowModal();
  // Asks the form to close: a modal form ends its modal loop; the main form ends the application.
  void Close();
  // The user's session is ending: raises FormEndSession, which must finish before it returns (the
  // system may end the process right afterwards).
  void EndSession();
  bool IsModal() const { return modal_; }
  void SetModalResult(int result) { modalResult_ = result; }

  void Show();
  void Hide();
  bool Visible() const;
  void SetWindowState(WindowState state);

  // Placement in the parent's client coordinates (screen coordinates for a top-level form).
  void SetBounds(int left, int top, int width, int height);
  int ClientWidth() const;
  int ClientHeight() const;

  // For the application's message loop: dialog keys through IsDialogMessage for this form.
  bool WantsDialogKeys() const { return dialogKeys_; }
  virtual bool PreTranslateMessage(MSG& message);

 protected:
  virtual void CreateParams(ui::CreateParams& params);
  virtual void FormCreate() {}
  virtual void FormActivate() {}
  virtual void FormClose() {}
  virtual void FormEndSession() {}
  virtual void FormKeyDown(WORD key) { (void)key; }
  // Message handlers of a derived form: true when the message was handled (result set).
  virtual bool HandleMessage(Message& message) {
    (void)message;
    return false;
  }

  // The standard handling: HandleMessage, the events, then the platform's default.
  void DefaultHandler(Message& message);
  // Every message goes to the window procedure in force.
  void OnMessage(Message& message) override;

  // Form settings, used by the standard CreateParams and the standard handling.
  std::string caption_;
  COLORREF colour_ = GetSysColor(COLOR_BTNFACE);
  bool keyPreview_ = false;
  bool dialogKeys_ = false;
  int initialWidth_ = 0;
  int initialHeight_ = 0;

 private:
  void CloseModal();
  void RaiseEvent(const std::function<void()>& event);

  UniqueBrush background_;  // of colour_, made with the window
  WindowProcedure windowProc_;
  WindowState windowState_ = WindowState::Normal;
  bool modal_ = false;
  int modalResult_ = mrNone;
};

}  // namespace ui
