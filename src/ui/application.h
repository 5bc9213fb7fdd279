#pragma once
// The application object: a hidden application window (the owner of the program's forms and the
// window whose extended style decides the task-bar button), the message loop, and the error box
// that reports errors escaping from event handlers.
#include <windows.h>

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "ui/window.h"

namespace ui {

class Form;

class Application {
 public:
  static Application& Instance();

  // Creates the hidden application window; repeat calls do nothing.
  void Initialize();
  HWND Handle() const { return window_.Handle(); }

  // The program's title: the application window's text and the error box's caption. Empty until
  // the program names itself.
  const std::string& Title() const { return title_; }
  void SetTitle(std::string title);

  Form* MainForm() const { return mainForm_; }
  // A new main form starts the application's run afresh: a quit message taken while the one before
  // ran does not end it.
  void SetMainForm(Form* form) {
    mainForm_ = form;
    terminated_ = false;
  }

  // Takes one message from the queue and dispatches it; false when the queue was empty.
  // Taking WM_QUIT marks the application terminated instead.
  bool ProcessMessage();
  // Dispatches everything pending, without waiting.
  void ProcessMessages();
  // One message, waiting for one when none is queued.
  void HandleMessage();
  // Shows the main form (unless told not to) and handles messages until the quit message.
  // After a quit message has been taken already, it returns at once and shows nothing.
  void Run(bool showMainForm = true);
  void Terminate() { PostQuitMessage(0); }
  bool Terminated() const { return terminated_; }

  // Reports an error that escaped from an event handler; the program goes on.
  void ShowException(const std::exception& error);
  // The same for whatever is being handled in the current catch block.
  void HandleCurrentException() noexcept;

  // Where error texts go; by default a message box. Tests record them instead.
  using ErrorReporter = std::function<void(const std::string& text)>;
  void SetErrorReporter(ErrorReporter reporter) { reporter_ = std::move(reporter); }

  // Registered forms see the messages aimed at them or their children first (key preview); those
  // that want dialog keys (Tab, Enter) get them through IsDialogMessage.
  void RegisterForm(Form* form);
  void UnregisterForm(Form* form);

 private:
  Application() = default;
  bool PreTranslate(MSG& message);
  void Report(const std::string& text);

  class ApplicationWindow : public Window {
   protected:
    void OnMessage(Message& message) override;
  };

  ApplicationWindow window_;
  std::string title_;
  Form* mainForm_ = nullptr;
  bool terminated_ = false;
  ErrorReporter reporter_;
  std::vector<Form*> forms_;
};

// A step whose failure must not stop the ones after it: the error is reported, the caller goes on.
template <typename Step>
void RunReported(Step step) {
  try {
    step();
  } catch (...) {
    Application::Instance().HandleCurrentException();
  }
}

}  // namespace ui
