// The process entry: read the command line, then take the one run path its mode selects.

#include <windows.h>

#include "config/run_config.h"
#include "saver_host/host_services.h"
#include "saver_host/run_path.h"
#include "saver_host/win/command_line_win.h"
#include "slideshow/run_saver.h"
#include "slideshow/win/run_record_store.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  using saver_host::RunPath;
  // Whatever this start is for, a run that was killed has left the user's settings changed.
  slideshow::RepairAbandonedRuns();
  switch (saver_host::SelectRunPath(saver_host::ParseCommandLine())) {
    case RunPath::ChangePassword:
      saver_host::ChangeSaverPassword();
      break;
    case RunPath::Saver:
      return slideshow::RunSaver();
    case RunPath::Config:
      config::RunConfig();
      break;
    case RunPath::ExitWithFailure:
      // The display settings started us with a switch we cannot use: nothing to show, nothing to ask.
      return saver_host::FailedStartExitCode;
  }
  return 0;
}
