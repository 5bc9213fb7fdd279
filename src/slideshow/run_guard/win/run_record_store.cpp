#include "slideshow/run_guard/win/run_record_store.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "saver_host/win/host_services.h"
#include "settings/settings_key.h"
#include "slideshow/run_guard/win/emergency_restore.h"
#include "slideshow/run_guard/win/environment_guard.h"
#include "slideshow/run_guard/win/temp_file_name.h"
#include "ui/registry.h"
#include "ui/ui_error.h"

namespace slideshow {
namespace {

uint64_t ProcessStartTime() {
  FILETIME creation{}, exit{}, kernel{}, user{};
  GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user);
  return (uint64_t(creation.dwHighDateTime) << 32) | creation.dwLowDateTime;
}

// The settings key, opened without creating it: a start that finds none has nothing to repair.
bool OpenExistingSettingsKey(ui::Registry& registry) { return registry.OpenKey(settings::SettingsKeyPath, false); }

}  // namespace

std::string RunMutexName(std::string_view identity) {
  return "Local\\Quillmarsh Duskmeadow run " + std::string(identity);
}

bool RunIsAlive(std::string_view identity) {
  ui::UniqueHandle mutex(OpenMutexA(SYNCHRONIZE, FALSE, RunMutexName(identity).c_str()));
  if (mutex) return true;
  // Only a mutex that does not exist means the run is gone; anything else might be a live run.
  return GetLastError() != ERROR_FILE_NOT_FOUND;
}

void UndoRecordedChanges(const RunRecord& record) {
  if (record.soundMuted) RestoreNavigationSound();
  if (record.transitionsWereOff) DisablePageTransitions();
  DeleteTemporaryFile(record.htmlFile);
  DeleteTemporaryFile(record.jpgFile);
}

void RepairAbandonedRuns() {
  ui::Registry registry;
  if (!OpenExistingSettingsKey(registry)) return;
  bool repaired = false;
  bool anotherAlive = false;
  for (const std::string& name : registry.ValueNames()) {
    bool isString = false;
    std::string data;
    try {
      std::optional<ui::RegistryString> value = registry.TryReadStringValue(name);
      if (!value) continue;  // gone while we looked
      isString = value->type == REG_SZ;
      data = std::move(value->text);
    } catch (const ui::RegistryError&) {
      // Not a string, or data that cannot be read as one: a record's name on it makes it a damaged record.
    }
    const RecordDecision decision = DecideOnValue(name, isString, data, RunIsAlive);
    switch (decision.action) {
      case RecordAction::NotARecord:
        break;
      case RecordAction::LeaveAlone:
        anotherAlive = true;
        break;
      case RecordAction::Repair:
        try {
          UndoRecordedChanges(decision.record);
        } catch (const ui::RegistryError&) {
          // The user's settings could not be put back: keep the record, so the next start tries again.
          break;
        }
        registry.DeleteValue(name);
        repaired = true;
        break;
      case RecordAction::Remove:
        registry.DeleteValue(name);
        break;
    }
  }
  // The system's running flag outlives a killed saver (it would keep system keys off); with no run
  // of ours alive, no saver of ours runs.
  if (repaired && !anotherAlive) saver_host::SetSaverRunning(false);
}

RunRecordKeeper::RunRecordKeeper() : identity_(MakeRunIdentity(GetCurrentProcessId(), ProcessStartTime())) {
  // Held, never waited for: it exists exactly as long as this process does.
  mutex_.reset(CreateMutexA(nullptr, FALSE, RunMutexName(identity_).c_str()));
  if (!mutex_) mutexError_ = GetLastError();
}

void RunRecordKeeper::Write(const RunRecord& record) {
  // Without the mutex the record would look abandoned to every other start, which would undo this
  // run's changes while it still runs.
  if (!mutex_) throw ui::UiError(ui::WithSystemMessage("Cannot create the run's mutex", mutexError_));
  // A fatal error from here on undoes what the record names, as a later start would.
  EmergencyRestore::Instance().Prepare(record, ValueName());
  ui::Registry registry;
  if (!registry.OpenKey(settings::SettingsKeyPath, true)) {
    throw ui::RegistryError("Failed to open the settings key for the run record");
  }
  registry.WriteString(ValueName(), FormatRunRecord(record));
  record_ = record;
  written_ = true;
}

void RunRecordKeeper::Remove() {
  EmergencyRestore::Instance().Disarm();
  if (!written_) return;
  ui::Registry registry;
  // Without the key the value is gone with it.
  if (OpenExistingSettingsKey(registry) && !registry.DeleteValue(ValueName())) {
    throw ui::RegistryError("Failed to remove the run record");
  }
  written_ = false;
}

}  // namespace slideshow
