// The form base: key preview for keys aimed at a child control, the modal show's events.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "ui/application.h"
#include "ui/form.h"

namespace {

class PreviewingForm : public ui::Form {
 public:
  explicit PreviewingForm(bool preview) {
    keyPreview_ = preview;
    initialWidth_ = 200;
    initialHeight_ = 100;
  }
  std::vector<WORD> keys;
  int activations = 0;
  int closes = 0;

 protected:
  void FormKeyDown(WORD key) override { keys.push_back(key); }
  void FormActivate() override { ++activations; }
  void FormClose() override { ++closes; }
};

// Posts a key to a child edit control and dispatches it through the application's loop.
std::vector<WORD> KeysSeenByTheForm(bool preview) {
  PreviewingForm form(preview);
  form.Create();
  HWND edit =
      CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, form.Handle(), nullptr, nullptr, nullptr);
  PostMessageA(edit, WM_KEYDOWN, 'Q', 0);
  ui::Application::Instance().ProcessMessages();
  return form.keys;
}

}  // namespace

TEST(FormKeyPreview, KeysAimedAtAChildReachTheFormOnlyWithKeyPreview) {
  ui::Application::Instance().Initialize();
  EXPECT_EQ(KeysSeenByTheForm(true), std::vector<WORD>{'Q'});
  EXPECT_TRUE(KeysSeenByTheForm(false).empty());
}

TEST(FormModalShow, RaisesActivateOnceAndCloseWhenClosed) {
  ui::Application::Instance().Initialize();
  PreviewingForm form(false);
  form.Create();
  PostMessageA(form.Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(form.ShowModal(), ui::mrCancel);
  EXPECT_EQ(form.activations, 1);
  EXPECT_EQ(form.closes, 1);
  EXPECT_FALSE(form.Visible());
}
