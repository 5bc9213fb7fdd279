#include "slideshow/run_guard/win/run_guard.h"

#include "slideshow/run_guard/win/environment_guard.h"
#include "slideshow/run_guard/win/temp_file_name.h"
#include "ui/application.h"

namespace slideshow {

RunGuard::~RunGuard() {
  if (begun_) End();
}

void RunGuard::Begin() {
  begun_ = true;
  // Written down before anything changes, so that the next start can undo a run that gets killed.
  RunRecord ahead;
  ahead.soundMuted = ReadNavigationSound().has_value();
  ahead.transitionsWereOff = PageTransitionsAreOff();
  Keep(ahead);
  ui::RunReported(MuteNavigationSound);
  ui::RunReported(EnablePageTransitions);
  // Another run may have switched transitions on in between: the record says what this run will undo.
  if (TransitionsWereOff != ahead.transitionsWereOff) {
    RunRecord made = ahead;
    made.transitionsWereOff = TransitionsWereOff;
    Keep(made);
  }
}

void RunGuard::NoteTempFile(const std::string& extension, const std::string& path) {
  const bool html = extension == "htm";
  (html ? htmlFile_ : jpgFile_) = path;
  RunRecord record = keeper_.Record();
  (html ? record.htmlFile : record.jpgFile) = path;
  Keep(record);
}

void RunGuard::End() {
  if (ended_) return;
  ended_ = true;
  ui::RunReported(RestoreNavigationSound);
  if (TransitionsWereOff) ui::RunReported(DisablePageTransitions);
  DeleteTemporaryFile(htmlFile_);
  DeleteTemporaryFile(jpgFile_);
  // Nothing is left to undo: no later start may touch the user's settings for this run.
  ui::RunReported([this] { keeper_.Remove(); });
}

void RunGuard::Keep(const RunRecord& record) {
  if (recordFailed_) return;
  try {
    keeper_.Write(record);
  } catch (...) {
    recordFailed_ = true;
    ui::Application::Instance().HandleCurrentException();
  }
}

}  // namespace slideshow
