#include "saver_host/run_path.h"

namespace saver_host {

RunPath SelectRunPath(TRunMode runMode) {
  switch (runMode) {
    case rmChangePassword:
      return RunPath::ChangePassword;
    case rmPreview:
    case rmSaver:
      return RunPath::Saver;
    case rmNone:
    case rmConfig:
      break;
  }
  // An unrecognised switch, like every other mode, opens the settings dialog.
  return RunPath::Config;
}

RunPath SelectRunPath(const ParsedCommandLine& parsed) {
  if (parsed.failure != CommandLineFailure::None) return RunPath::ExitWithFailure;
  return SelectRunPath(parsed.runMode);
}

}  // namespace saver_host
