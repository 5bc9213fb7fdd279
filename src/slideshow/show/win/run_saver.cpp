#include "slideshow/show/win/run_saver.h"

#include <windows.h>

#include "saver_host/run_path.h"
#include "saver_host/run_values.h"
#include "saver_host/win/host_services.h"
#include "saver_host/win/host_window.h"
#include "saver_host/win/process_priority.h"
#include "slideshow/run_guard/win/emergency_restore.h"
#include "slideshow/show/win/schoner.h"
#include "ui/application.h"
#include "ui/ui_error.h"

namespace slideshow {

int RunSaver(const BrowserFactory& makeBrowser) {
  using saver_host::RunMode;
  // A preview needs a window to live in; without one there is nothing to show and nothing to change.
  if (RunMode == saver_host::rmPreview && !IsWindow(saver_host::HostWindowHandle())) {
    return saver_host::kFailedStartExitCode;
  }
  // Started by the system after the idle time, the show may have been given idle priority.
  saver_host::RaiseToNormalPriority();
  // A fatal error from here on still gives the user back what the run changed.
  EmergencyRestore::InstallFatalErrorHandlers();
  if (RunMode == saver_host::rmSaver) {
    saver_host::SetSaverRunning(true);
    EmergencyRestore::Instance().SaverRunningTold();
    ShowCursor(FALSE);
  }
  ui::Application& application = ui::Application::Instance();
  application.Initialize();
  TSchoner form(makeBrowser);
  application.SetMainForm(&form);
  try {
    form.Create();
  } catch (const ui::UiError& error) {
    // The window could not be made (a preview window that vanished meanwhile): nothing was changed yet.
    if (RunMode == saver_host::rmSaver) {
      saver_host::SetSaverRunning(false);
      application.ShowException(error);
    }
    return saver_host::kFailedStartExitCode;
  }
  form.ShowModal();
  // The run is over once the modal show has ended: the window is not shown again.
  application.Run(false);
  return 0;
}

}  // namespace slideshow
