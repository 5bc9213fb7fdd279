#include "app/program.h"

#include "config/run_config.h"
#include "product.h"
#include "saver_host/host_services.h"
#include "saver_host/run_path.h"
#include "saver_host/win/command_line_win.h"
#include "slideshow/run_guard/win/run_record_store.h"
#include "slideshow/show/win/run_saver.h"
#include "ui/application.h"

namespace app {

int RunProgram(const slideshow::BrowserFactory& makeBrowser) {
  using saver_host::RunPath;
  // The application window's text and the error box's caption.
  ui::Application::Instance().SetTitle(product::kTitle);
  // Whatever this start is for, a run that was killed has left the user's settings changed.
  slideshow::RepairAbandonedRuns();
  switch (saver_host::SelectRunPath(saver_host::ParseCommandLine())) {
    case RunPath::ChangePassword:
      saver_host::ChangeSaverPassword();
      break;
    case RunPath::Saver:
      return slideshow::RunSaver(makeBrowser);
    case RunPath::Config:
      config::RunConfig();
      break;
    case RunPath::ExitWithFailure:
      // The display settings started us with a switch we cannot use: nothing to show, nothing to ask.
      return saver_host::kFailedStartExitCode;
  }
  return 0;
}

}  // namespace app
