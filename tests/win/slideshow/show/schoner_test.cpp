// The slideshow window with real window messages: which messages the input watch counts as input in
// saver mode and in preview mode, the window's shape in both modes, the system command, what the
// system's display, session and power notifications make the browser do, and the end of a preview
// whose host window goes away.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "saver_host/run_values.h"
#include "saver_host/win/host_window.h"
#include "settings/settings_key.h"
#include "slideshow/run_guard/run_record.h"
#include "slideshow/run_guard/win/environment_guard.h"
#include "slideshow/show/win/schoner.h"
#include "support/fake_browser.h"
#include "support/registry_snapshot.h"
#include "ui/application.h"

using namespace test_support;
using slideshow::TSchoner;

namespace {

struct PostedMessage {
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const PostedMessage&) const = default;
};

// A POWERBROADCAST_SETTING with a DWORD value, as the system hands it over with the message.
struct DwordPowerSetting {
  GUID setting;
  DWORD length;
  DWORD value;
};
constexpr GUID kConsoleDisplayState{0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
constexpr GUID kPowerSavingStatus{0xe00958c0, 0xc213, 0x4ace, {0xac, 0x77, 0xfe, 0xcc, 0xed, 0x2e, 0xee, 0xa5}};
const DwordPowerSetting kDisplaysOff{kConsoleDisplayState, sizeof(DWORD), 0};
const DwordPowerSetting kDisplaysDimmed{kConsoleDisplayState, sizeof(DWORD), 2};
const DwordPowerSetting kPowerSavingOn{kPowerSavingStatus, sizeof(DWORD), 1};
const DwordPowerSetting kDisplaysOffCutShort{kConsoleDisplayState, 1, 0};

PostedMessage PowerSetting(const DwordPowerSetting& setting) {
  return {WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, reinterpret_cast<LPARAM>(&setting)};
}
PostedMessage SessionChange(WPARAM code) { return {WM_WTSSESSION_CHANGE, code, 0}; }

// Records every message that reaches the window's standard handling, behind the input watch.
class RecordingSchoner : public TSchoner {
 public:
  using TSchoner::TSchoner;
  std::vector<PostedMessage> handled;

 protected:
  bool HandleMessage(ui::Message& message) override {
    handled.push_back({message.msg, message.wParam, message.lParam});
    return TSchoner::HandleMessage(message);
  }
};

// A show ends the application's message loop for good, so a test that needs a second run of the
// show runs again in a fresh process of this program. The attempt number travels in the environment.
constexpr char kAttemptVariable[] = "DUSK_SAVER_WINDOW_ATTEMPT";

int Attempt() {
  char text[16] = {};
  return GetEnvironmentVariableA(kAttemptVariable, text, sizeof text) ? std::atoi(text) : 1;
}

// Runs the current test alone in a new process of this program; returns its exit code.
DWORD RunCurrentTestAgain(int attempt) {
  const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, MAX_PATH);
  std::string commandLine =
      std::string("\"") + program + "\" --gtest_filter=" + test.test_suite_name() + "." + test.name();
  SetEnvironmentVariableA(kAttemptVariable, std::to_string(attempt).c_str());
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const BOOL started =
      CreateProcessA(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
  SetEnvironmentVariableA(kAttemptVariable, nullptr);
  if (!started) return DWORD(-1);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = DWORD(-1);
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

class SaverWindow : public testing::Test {
 protected:
  void SetUp() override {
    ui::Application::Instance().SetErrorReporter([this](const std::string& text) { errors_.push_back(text); });
  }
  void TearDown() override {
    if (form_) form_->StopSaver();  // cleans up after a run the test left going
    form_.reset();
    // Its quit message too: the next test's show would take it and end at once.
    ui::Application::Instance().ProcessMessages();
    if (host_) DestroyWindow(host_);
    saver_host::HostWindow = 0;
    EXPECT_TRUE(errors_.empty()) << errors_.front();
  }

  void UsePreviewHost(int width, int height) {
    host_ = CreateWindowExA(0, "STATIC", "host", WS_POPUP | WS_VISIBLE, 30, 40, width, height, nullptr, nullptr,
                            nullptr, nullptr);
    ASSERT_NE(host_, nullptr);
    saver_host::HostWindow = saver_host::Int32FromWindowHandle(host_);
  }

  TSchoner& MakeForm(saver_host::TRunMode mode) {
    saver_host::RunMode = mode;
    form_ = std::make_unique<RecordingSchoner>([](HWND) { return std::make_unique<test_support::FakeBrowser>(); });
    ui::Application::Instance().SetMainForm(form_.get());
    form_->Create();
    return *form_;
  }

  // Runs the modal show; once it has settled, posts these messages. Once they are handled (a timer
  // comes after every posted message), `inspect` looks at the running show and a quit message ends it,
  // unless one of the messages ended it already. Returns whether the run had ended by then: what
  // happens as the show is taken down afterwards does not count. `EndedBeforePosting` tells when the
  // X server's own focus changes ended the run before the test had posted anything.
  bool ShowWith(const std::vector<PostedMessage>& messages, std::function<void()> inspect = {}) {
    static std::vector<PostedMessage> queued;
    static std::function<void()> pending;
    static RecordingSchoner* form;
    static size_t* handledBefore;
    static bool stopped;
    static bool endedEarly;
    static UINT_PTR inspectTimer;
    queued = messages;
    pending = std::move(inspect);
    form = form_.get();
    handledBefore = &handledBeforePosting_;
    stopped = true;  // unless the timer finds the show still running
    endedEarly = false;
    inspectTimer = 0;
    const UINT_PTR settle = SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR id, DWORD) {
      KillTimer(nullptr, id);
      if (form->Stopped()) {
        endedEarly = true;
        PostQuitMessage(0);
        return;
      }
      *handledBefore = form->handled.size();
      for (const PostedMessage& m : queued) PostMessageA(form->Handle(), m.msg, m.wParam, m.lParam);
      inspectTimer = SetTimer(nullptr, 0, 30, [](HWND, UINT, UINT_PTR inspectId, DWORD) {
        KillTimer(nullptr, inspectId);
        inspectTimer = 0;
        if (pending) pending();
        stopped = form->Stopped();
        PostQuitMessage(0);
      });
    });
    form_->ShowModal();
    // A run that one of the messages ended leaves the timers behind: they would end the next show.
    KillTimer(nullptr, settle);
    if (inspectTimer) KillTimer(nullptr, inspectTimer);
    pending = nullptr;
    endedBeforePosting_ = endedEarly;
    return stopped;
  }
  bool EndedBeforePosting() const { return endedBeforePosting_; }
  // A real focus change of the X server (another program's window going away) is input too; when
  // one came before the test's message, this run says nothing about the message, and the test runs
  // again in a fresh process. That is rare; a run that ends so every time (say, on the platform's
  // own first mouse move) is a fault. Returns whether the test ran again (its result is this one's).
  bool RanAgainAfterAnEarlyEnd() {
    if (!EndedBeforePosting()) return false;
    constexpr int kAttempts = 3;
    const int attempt = Attempt();
    RecordProperty("runs_ended_before_posting", attempt);
    std::printf("run %d of at most %d ended before the test's message\n", attempt, kAttempts);
    if (attempt >= kAttempts) {
      ADD_FAILURE() << "every run ended before the test had posted its message";
      return true;
    }
    form_->StopSaver();
    form_.reset();
    errors_.clear();  // what this run reported counts in the fresh process, where it runs in full
    EXPECT_EQ(RunCurrentTestAgain(attempt + 1), 0u) << "the test again in a fresh process";
    return true;
  }
  // Whether this message reached the window's standard handling after the test posted its messages.
  bool HandledAfterPosting(const PostedMessage& message) const {
    const auto& handled = form_->handled;
    return std::find(handled.begin() + std::ptrdiff_t(handledBeforePosting_), handled.end(), message) != handled.end();
  }

  RegistrySnapshot sound_{slideshow::kNavigationSoundKeyPath, ""};
  RegistrySnapshot transitions_{slideshow::kPageTransitionsKeyPath, slideshow::kPageTransitionsValueName};
  RegistrySnapshot effect_{settings::SettingsKeyPath, settings::kEffectValueName};
  std::unique_ptr<RecordingSchoner> form_;
  HWND host_ = nullptr;
  bool endedBeforePosting_ = false;
  size_t handledBeforePosting_ = 0;
  std::vector<std::string> errors_;
};

struct InputCase {
  const char* name;
  PostedMessage message;
  bool endsSaver;
  bool endsPreview;  // a key reaches FormKeyDown there and closes the form
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class InputWatch : public SaverWindow, public testing::WithParamInterface<InputCase> {};

TEST_P(InputWatch, EndsTheSaverOnInputAndThePreviewOnlyOnAKey) {
  const InputCase& c = GetParam();
  MakeForm(saver_host::rmSaver);
  const bool ended = ShowWith({c.message});
  // A real focus change of the X server (another program's window going away) is input too; when
  // one came before the test's message, this run says nothing about the message, and the test runs
  // again in a fresh process. That is rare; a run that ends so every time (say, on the platform's
  // own first mouse move) is a fault.
  if (RanAgainAfterAnEarlyEnd()) return;
  EXPECT_EQ(ended, c.endsSaver);
}

TEST_P(InputWatch, PassesEverythingOnInPreviewMode) {
  const InputCase& c = GetParam();
  UsePreviewHost(200, 150);
  MakeForm(saver_host::rmPreview);
  EXPECT_EQ(ShowWith({c.message}), c.endsPreview);
  // Passed on, not only ignored: the message reached the standard handling behind the watch.
  EXPECT_TRUE(HandledAfterPosting(c.message));
}

INSTANTIATE_TEST_SUITE_P(
    Messages, InputWatch,
    testing::Values(InputCase{"deactivate", {WM_ACTIVATE, WA_INACTIVE, 0}, true, false},
                    // The low word alone decides: minimised (high word) but inactive still counts.
                    InputCase{"deactivate minimised", {WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1), 0}, true, false},
                    InputCase{"activate", {WM_ACTIVATE, WA_ACTIVE, 0}, false, false},
                    InputCase{"activate by click", {WM_ACTIVATE, WA_CLICKACTIVE, 0}, false, false},
                    InputCase{"application deactivated", {WM_ACTIVATEAPP, FALSE, 0}, true, false},
                    InputCase{"application activated", {WM_ACTIVATEAPP, TRUE, 0}, false, false},
                    InputCase{"caption deactivated", {WM_NCACTIVATE, FALSE, 0}, true, false},
                    InputCase{"caption activated", {WM_NCACTIVATE, TRUE, 0}, false, false},
                    InputCase{"key down", {WM_KEYDOWN, 'A', 0x001E0001}, true, true},
                    InputCase{"key up", {WM_KEYUP, 'A', LPARAM(0xC01E0001)}, true, false},
                    InputCase{"system key down", {WM_SYSKEYDOWN, VK_MENU, 0x20380001}, true, true},
                    InputCase{"system key up", {WM_SYSKEYUP, VK_MENU, LPARAM(0xC0380001)}, true, false},
                    InputCase{"left button", {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10)}, true, false},
                    InputCase{"right button", {WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10)}, true, false},
                    InputCase{"middle button", {WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(10, 10)}, true, false},
                    InputCase{"left release", {WM_LBUTTONUP, 0, MAKELPARAM(10, 10)}, false, false},
                    InputCase{"right release", {WM_RBUTTONUP, 0, MAKELPARAM(10, 10)}, false, false},
                    InputCase{"middle release", {WM_MBUTTONUP, 0, MAKELPARAM(10, 10)}, false, false},
                    InputCase{"wheel", {WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(10, 10)}, false, false},
                    // The message's coordinates are not looked at: the cursor has not moved.
                    InputCase{"move message far away", {WM_MOUSEMOVE, 0, MAKELPARAM(900, 700)}, false, false},
                    // What the system tells of the displays and the session is no input.
                    InputCase{"displays off", PowerSetting(kDisplaysOff), false, false},
                    InputCase{"session locked", SessionChange(WTS_SESSION_LOCK), false, false}),
    [](const testing::TestParamInfo<InputCase>& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(SaverWindow, SaverCoversTheScreenOnTopWithTheBrowserBeyondItsEdges) {
  TSchoner& form = MakeForm(saver_host::rmSaver);
  const bool stopped = ShowWith({}, [&] {
    EXPECT_TRUE(GetWindowLongPtrA(form.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(form.Width(), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(form.Height(), GetSystemMetrics(SM_CYSCREEN));
    EXPECT_TRUE(GetWindowLongPtrA(ui::Application::Instance().Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    const page_engine::WebBrowser& browser = *form.Browser();
    EXPECT_EQ(browser.Left(), -2);
    EXPECT_EQ(browser.Top(), -2);
    EXPECT_EQ(browser.Width(), form.Width() + GetSystemMetrics(SM_CXHSCROLL) + 4);
    EXPECT_EQ(browser.Height(), form.Height() + GetSystemMetrics(SM_CYVSCROLL) + 4);
    EXPECT_EQ(GetCapture(), form.Handle());
    EXPECT_EQ(form.SlideTimer().Interval(), 100u);
    EXPECT_TRUE(form.SlideTimer().Enabled());
  });
  EXPECT_FALSE(stopped);
}

TEST_F(SaverWindow, PreviewIsAChildSizedToItsHostWithABrowserAtLeast700Wide) {
  UsePreviewHost(152, 112);
  TSchoner& form = MakeForm(saver_host::rmPreview);
  const bool stopped = ShowWith({}, [&] {
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrA(form.Handle(), GWL_STYLE)), DWORD(WS_CHILD | WS_VISIBLE));
    EXPECT_EQ(GetParent(form.Handle()), host_);
    EXPECT_EQ(form.Left(), 0);
    EXPECT_EQ(form.Top(), 0);
    EXPECT_EQ(form.Width(), 152);
    EXPECT_EQ(form.Height(), 112);
    EXPECT_EQ(form.Browser()->ClientWidth(), 700);
    EXPECT_EQ(GetCapture(), nullptr);
  });
  EXPECT_FALSE(stopped);
}

struct SystemCommandCase {
  const char* name;
  WPARAM command;
  bool visibleAfter;
};

void PrintTo(const SystemCommandCase& c, std::ostream* os) { *os << c.name; }

// One show per process: the application's loop ends for good with its quit message. In preview mode,
// because a running saver that hides itself also loses the activation, which ends the run.
class SystemCommand : public SaverWindow, public testing::WithParamInterface<SystemCommandCase> {};

TEST_P(SystemCommand, MinimisingHidesTheWindowAndOtherCommandsAreStandard) {
  const SystemCommandCase& c = GetParam();
  UsePreviewHost(200, 150);
  TSchoner& form = MakeForm(saver_host::rmPreview);
  bool visible = !c.visibleAfter, iconic = true;
  const bool stopped = ShowWith({{WM_SYSCOMMAND, c.command, 0}}, [&] {
    visible = IsWindowVisible(form.Handle()) != FALSE;
    iconic = IsIconic(form.Handle()) != FALSE;
  });
  EXPECT_EQ(visible, c.visibleAfter);
  EXPECT_FALSE(iconic);
  EXPECT_FALSE(stopped);
}

INSTANTIATE_TEST_SUITE_P(Commands, SystemCommand,
                         testing::Values(SystemCommandCase{"minimise", SC_MINIMIZE, false},
                                         // The low four bits are the system's own and do not count.
                                         SystemCommandCase{"minimise_with_low_bits", SC_MINIMIZE | 0x000F, false},
                                         SystemCommandCase{"maximise", SC_MAXIMIZE, true},
                                         // Left to the platform, so the power plan turns the displays off.
                                         SystemCommandCase{"monitor_power", SC_MONITORPOWER, true}),
                         [](const testing::TestParamInfo<SystemCommandCase>& info) { return info.param.name; });

struct PresenceCase {
  const char* name;
  std::vector<PostedMessage> messages;
  bool paused;
  int frameCap;
};

void PrintTo(const PresenceCase& c, std::ostream* os) { *os << c.name; }

// The system's notifications, as they arrive, rest the browser or cap its frames; the run goes on.
// In preview mode: no focus change of the X server ends the run early there.
class Presence : public SaverWindow, public testing::WithParamInterface<PresenceCase> {};

TEST_P(Presence, NotificationsRestOrSlowTheBrowserAndTheRunGoesOn) {
  const PresenceCase& c = GetParam();
  UsePreviewHost(200, 150);
  TSchoner& form = MakeForm(saver_host::rmPreview);
  auto& browser = static_cast<FakeBrowser&>(*form.Browser());
  bool paused = !c.paused;
  int frameCap = -1;
  const bool stopped = ShowWith(c.messages, [&] {
    paused = browser.paused;
    frameCap = browser.frameCap;
  });
  EXPECT_FALSE(stopped);
  EXPECT_EQ(paused, c.paused);
  EXPECT_EQ(frameCap, c.frameCap);
  for (const PostedMessage& message : c.messages) EXPECT_TRUE(HandledAfterPosting(message));
}

INSTANTIATE_TEST_SUITE_P(
    Notifications, Presence,
    testing::Values(PresenceCase{"displays_off", {PowerSetting(kDisplaysOff)}, true, 0},
                    PresenceCase{"displays_dimmed", {PowerSetting(kDisplaysOff), PowerSetting(kDisplaysDimmed)}, false,
                                 0},
                    PresenceCase{"locked", {SessionChange(WTS_SESSION_LOCK)}, true, 0},
                    PresenceCase{"unlocked", {SessionChange(WTS_SESSION_LOCK), SessionChange(WTS_SESSION_UNLOCK)},
                                 false, 0},
                    PresenceCase{"remote_disconnected", {SessionChange(WTS_REMOTE_DISCONNECT)}, true, 0},
                    PresenceCase{"became_remote", {SessionChange(WTS_REMOTE_CONNECT)}, false, 15},
                    PresenceCase{"battery_saver", {PowerSetting(kPowerSavingOn)}, false, 30},
                    // A notification without a whole value changes nothing.
                    PresenceCase{"settings_without_a_value",
                                 {{WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, 0}, PowerSetting(kDisplaysOffCutShort)},
                                 false, 0}),
    [](const testing::TestParamInfo<PresenceCase>& info) { return info.param.name; });

TEST_F(SaverWindow, StopSaverEndsTheSlideCycle) {
  TSchoner& form = MakeForm(saver_host::rmSaver);
  // A tick that is running when input stops the show (nested in its pumps) must not write a slide.
  ShowWith({}, [&] {
    ASSERT_NE(form.Cycle(), nullptr);
    EXPECT_FALSE(form.Cycle()->RunEnded());
    form.StopSaver();
    EXPECT_TRUE(form.Cycle()->RunEnded());
  });
  if (RanAgainAfterAnEarlyEnd()) return;
}

TEST_F(SaverWindow, WithoutAPageViewMouseTravelStillCountsFromWhereTheCursorWas) {
  POINT cursor{};
  ASSERT_TRUE(GetCursorPos(&cursor));
  ASSERT_TRUE(cursor.x > saver_host::MouseThreshold || cursor.y > saver_host::MouseThreshold)
      << "from the corner no fault would show";
  saver_host::MouseOrigin = {0, 0};
  saver_host::RunMode = saver_host::rmSaver;
  form_ = std::make_unique<RecordingSchoner>(
      [](HWND) -> std::unique_ptr<page_engine::WebBrowser> { throw std::runtime_error("no page view"); });
  ui::Application::Instance().SetMainForm(form_.get());
  form_->Create();
  // The mouse has not moved: its message (Wine sends one unprompted) is no input.
  const bool ended = ShowWith({{WM_MOUSEMOVE, 0, 0}});
  if (RanAgainAfterAnEarlyEnd()) return;
  EXPECT_FALSE(ended);
  EXPECT_EQ(saver_host::MouseOrigin.x, cursor.x);
  EXPECT_EQ(saver_host::MouseOrigin.y, cursor.y);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_.front(), "no page view");
  errors_.clear();
}

// Before the window changes anything, and before each temporary file gets its name, the run's record
// says what the next start would have to undo; a normal end removes it.
TEST_F(SaverWindow, TheRunRecordIsWrittenAheadOfEveryChangeAndRemovedAtTheEnd) {
  WriteRaw(slideshow::kNavigationSoundKeyPath, "", StringValue("C:\\Media\\click.wav"));
  WriteRaw(slideshow::kPageTransitionsKeyPath, slideshow::kPageTransitionsValueName, DwordValue(0));
  UsePreviewHost(200, 150);  // a preview: no focus change of the X server ends it early
  TSchoner& form = MakeForm(saver_host::rmPreview);
  const std::string name = form.RunRecordOfThisRun().ValueName();
  auto stored = [&] { return ReadRaw(settings::SettingsKeyPath, name); };
  ASSERT_TRUE(stored());
  EXPECT_EQ(*stored(), StringValue(slideshow::FormatRunRecord({true, true, "", ""})));
  std::optional<RawValue> during;
  ShowWith({}, [&] { during = stored(); });
  ASSERT_TRUE(form.Cycle());
  ASSERT_TRUE(during);
  EXPECT_EQ(*during,
            StringValue(slideshow::FormatRunRecord({true, true, form.Cycle()->FHtmlFile, form.Cycle()->FJpgFile})));
  form.StopSaver();
  EXPECT_FALSE(stored());
}

bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The system may end the process as soon as WM_ENDSESSION returns: by then everything is given back.
// A preview is told through the application window (its own window is a child); the saver's
// full-screen window is told itself as well. Asking first never vetoes; a cancelled end ends nothing.
TEST_F(SaverWindow, TheEndOfTheSessionGivesEverythingBackBeforeTheMessageReturns) {
  const RawValue sound = StringValue("%SystemRoot%\\Media\\click.wav", REG_EXPAND_SZ);
  for (bool preview : {true, false}) {
    SCOPED_TRACE(preview ? "preview" : "saver");
    WriteRaw(slideshow::kNavigationSoundKeyPath, "", sound);
    WriteRaw(slideshow::kPageTransitionsKeyPath, slideshow::kPageTransitionsValueName, DwordValue(0));
    if (preview) UsePreviewHost(200, 150);
    TSchoner& form = MakeForm(preview ? saver_host::rmPreview : saver_host::rmSaver);
    const std::string record = form.RunRecordOfThisRun().ValueName();
    HWND told = preview ? ui::Application::Instance().Handle() : form.Handle();
    LRESULT answer = 0;
    bool runningAfterCancel = false, stopped = false, filesGone = false, restored = false, recordGone = false;
    ShowWith({}, [&] {
      answer = SendMessageA(told, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
      SendMessageA(told, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
      runningAfterCancel = !form.Stopped();
      const std::string html = form.Cycle()->FHtmlFile, jpg = form.Cycle()->FJpgFile;
      SendMessageA(told, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
      stopped = form.Stopped();
      filesGone = !FileExists(html) && !FileExists(jpg);
      restored = ReadRaw(slideshow::kNavigationSoundKeyPath, "") == sound &&
                 ReadRaw(slideshow::kPageTransitionsKeyPath, slideshow::kPageTransitionsValueName) == DwordValue(0);
      recordGone = !ReadRaw(settings::SettingsKeyPath, record);
    });
    if (!preview && RanAgainAfterAnEarlyEnd()) return;
    EXPECT_EQ(answer, TRUE) << "the end of the session is never vetoed";
    EXPECT_TRUE(runningAfterCancel);
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(filesGone);
    EXPECT_TRUE(restored);
    EXPECT_TRUE(recordGone);
    form_.reset();
    if (host_) DestroyWindow(host_);
    host_ = nullptr;
    saver_host::HostWindow = 0;
  }
}

// A task manager's close without force goes to the hidden application window: the run ends as a
// key press ends it.
TEST_F(SaverWindow, ACloseToTheApplicationWindowEndsTheRunThroughStopSaver) {
  UsePreviewHost(200, 150);
  TSchoner& form = MakeForm(saver_host::rmPreview);
  std::string html;
  ShowWith({}, [&] {
    html = form.Cycle()->FHtmlFile;
    SendMessageA(ui::Application::Instance().Handle(), WM_CLOSE, 0, 0);
  });
  EXPECT_TRUE(form.Stopped());
  EXPECT_FALSE(FileExists(html));
  EXPECT_TRUE(IsWindow(ui::Application::Instance().Handle())) << "the application window outlives the close";
}

TEST_F(SaverWindow, PreviewEndsWhenTheHostDestroysItsWindow) {
  UsePreviewHost(200, 150);
  TSchoner& form = MakeForm(saver_host::rmPreview);
  // Destroying the host destroys our child window with it; StopSaver's quit message ends the show.
  EXPECT_TRUE(ShowWith({}, [this] { DestroyWindow(host_); }));
  host_ = nullptr;
  EXPECT_EQ(form.Handle(), nullptr);
}

}  // namespace
