#include "ui/application.h"

#include <algorithm>

#include "ui/form.h"
#include "ui/wide_text.h"

namespace ui {
namespace {

const WindowClass kApplicationClass{"DuskmeadowApplication"};

}  // namespace

// The hidden window is top-level in every mode, so the system's messages to the program reach it:
// the end of the user's session, and a task manager's polite close.
void Application::ApplicationWindow::OnMessage(Message& message) {
  Application& application = Application::Instance();
  switch (message.msg) {
    case WM_QUERYENDSESSION:
      message.result = TRUE;  // the program never stands in the way of the session's end
      return;
    case WM_ENDSESSION:
      if (message.wParam && application.MainForm()) application.MainForm()->EndSession();
      message.result = 0;
      return;
    case WM_CLOSE:
      // As the user closing the main form; destroying this window would leave the forms without owner.
      if (application.MainForm()) {
        application.MainForm()->Close();
      } else {
        application.Terminate();
      }
      message.result = 0;
      return;
    default:
      Window::OnMessage(message);
  }
}

Application& Application::Instance() {
  static Application application;
  return application;
}

void Application::Initialize() {
  if (window_.Handle()) return;
  // Never shown: a zero-sized popup that owns the forms, as a task-bar anchor would.
  window_.Create(kApplicationClass,
                 {.caption = title_, .style = WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX});
}

void Application::SetTitle(std::string title) {
  title_ = std::move(title);
  if (window_.Handle()) SetWindowTextW(window_.Handle(), Utf16(title_).c_str());
}

bool Application::ProcessMessage() {
  MSG message;
  if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) return false;
  if (message.message == WM_QUIT) {
    terminated_ = true;
    return true;
  }
  if (!PreTranslate(message)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return true;
}

void Application::ProcessMessages() {
  while (ProcessMessage()) {
  }
}

void Application::HandleMessage() {
  if (!ProcessMessage()) WaitMessage();
}

void Application::Run(bool showMainForm) {
  if (terminated_) return;
  if (showMainForm && mainForm_) mainForm_->Show();
  while (!terminated_) HandleMessage();
}

void Application::ShowException(const std::exception& error) { Report(error.what()); }

void Application::HandleCurrentException() noexcept {
  try {
    throw;
  } catch (const std::exception& error) {
    Report(error.what());
  } catch (...) {
    Report("Unknown error");
  }
}

void Application::Report(const std::string& text) {
  try {
    if (reporter_) {
      reporter_(text);
      return;
    }
  } catch (...) {
    // A failing reporter must not take the message loop down with it; fall back to the box.
  }
  std::string shown = text;
  if (!shown.empty() && shown.back() != '.') shown += '.';
  HWND owner = mainForm_ ? mainForm_->Handle() : nullptr;
  // Wide: the text may name a file in a folder outside the system's code page.
  MessageBoxW(owner, Utf16(shown).c_str(), Utf16(title_).c_str(), MB_OK | MB_ICONERROR);
}

void Application::RegisterForm(Form* form) {
  if (std::find(forms_.begin(), forms_.end(), form) == forms_.end()) forms_.push_back(form);
}

void Application::UnregisterForm(Form* form) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
  if (mainForm_ == form) mainForm_ = nullptr;
}

bool Application::PreTranslate(MSG& message) {
  for (Form* form : forms_) {
    HWND window = form->Handle();
    if (!window || (message.hwnd != window && !IsChild(window, message.hwnd))) continue;
    if (form->PreTranslateMessage(message)) return true;
    return form->WantsDialogKeys() && IsDialogMessageA(window, &message) != FALSE;
  }
  return false;
}

}  // namespace ui
