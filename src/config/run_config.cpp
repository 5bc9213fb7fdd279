#include "config/run_config.h"

#include <windows.h>

#include <commctrl.h>

#include <exception>

#include "config/config_form.h"
#include "ui/application.h"

namespace config {

void RunConfig() {
  // The tab control and the visual style of version 6 need the common controls registered.
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&classes);

  ui::Application& application = ui::Application::Instance();
  application.Initialize();
  TConfig dialog;
  application.SetMainForm(&dialog);
  try {
    dialog.Create();
  } catch (const std::exception& error) {
    // No dialog to show: say why and end (the dialog's destructor enables a disabled host again).
    application.ShowException(error);
    return;
  }
  application.Run();
}

}  // namespace config
