/*
 * Keeps the undo steps of the current run ready in one process-wide instance, and carries them out
 * when a fatal error ends it. RunRecordKeeper calls Prepare before it stores each record and
 * Disarm when it removes the record; the two handlers call Run and then terminate the process.
 * Each step has a flag, lowered while its data is replaced and raised when complete, and Run skips
 * the steps whose flag is down.
 */
#include "slideshow/run_guard/win/emergency_restore.h"

#include <exception>

#include "settings/settings_key.h"
#include "slideshow/run_guard/win/environment_guard.h"
#include "ui/registry_key.h"
#include "ui/wide_text.h"

namespace slideshow {
namespace {

// The registry and the file system keep Unicode; converted now, the end needs no conversion (and
// no allocation) of its own.
std::wstring Wide(const std::string& text) { return ui::Utf16(text); }

void DeleteFileNow(const std::wstring& path) {
  if (path.empty()) return;
  // DeleteFileW refuses a read-only file, so the attributes are cleared first.
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(path.c_str());
}

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS*) {
  EmergencyRestore::Instance().Run();
  // Ends the process without destructors or exit handlers, so RunGuard::End does not follow.
  TerminateProcess(GetCurrentProcess(), FatalErrorExitCode);
  return EXCEPTION_EXECUTE_HANDLER;
}

[[noreturn]] void OnTerminate() {
  EmergencyRestore::Instance().Run();
  TerminateProcess(GetCurrentProcess(), FatalErrorExitCode);
  // A terminate handler must not return.
  for (;;) {
  }
}

}  // namespace

EmergencyRestore& EmergencyRestore::Instance() {
  static EmergencyRestore instance;
  return instance;
}

void EmergencyRestore::Prepare(const RunRecord& record, const std::string& recordValueName) {
  InterlockedExchange(&soundReady_, 0);
  if (record.soundMuted) {
    // Later calls find the path already marked; cutting it at the marker gives the same text as
    // before the muting.
    if (std::optional<ui::RegistryString> path = ReadNavigationSound()) {
      sound_.key = ui::OpenRegistryKey(HKEY_CURRENT_USER, kNavigationSoundKeyPath, false, KEY_SET_VALUE);
      sound_.text = Wide(WithoutSilencingMarker(path->text));
      sound_.type = path->type;
      if (sound_.key) InterlockedExchange(&soundReady_, 1);
    }
  }

  // Lowered whatever the record says: a later record can withdraw this step, as when
  // RunGuard::Begin finds that transitions were already on.
  InterlockedExchange(&transitionsReady_, 0);
  if (record.transitionsWereOff) {
    if (!transitionsKey_) {
      transitionsKey_ = ui::OpenRegistryKey(HKEY_CURRENT_USER, kPageTransitionsKeyPath, false, KEY_SET_VALUE);
      transitionsValueName_ = Wide(kPageTransitionsValueName);
    }
    if (transitionsKey_) InterlockedExchange(&transitionsReady_, 1);
  }

  InterlockedExchange(&filesReady_, 0);
  files_.html = Wide(record.htmlFile);
  files_.jpg = Wide(record.jpgFile);
  // Raised even with empty names, which DeleteFileNow passes over.
  InterlockedExchange(&filesReady_, 1);

  InterlockedExchange(&recordReady_, 0);
  if (!record_.key)
    record_.key = ui::OpenRegistryKey(HKEY_CURRENT_USER, settings::SettingsKeyPath, true, KEY_SET_VALUE);
  record_.valueName = Wide(recordValueName);
  if (record_.key) InterlockedExchange(&recordReady_, 1);
}

void EmergencyRestore::Disarm() {
  InterlockedExchange(&soundReady_, 0);
  InterlockedExchange(&transitionsReady_, 0);
  InterlockedExchange(&filesReady_, 0);
  InterlockedExchange(&recordReady_, 0);
  InterlockedExchange(&saverRunningReady_, 0);
}

// The record goes after the steps it names, so an end cut short before that leaves it for the next
// start.
void EmergencyRestore::Run() noexcept {
  if (InterlockedExchange(&ran_, 1)) return;  // a fault inside the end itself does not start it again
  if (soundReady_) {
    const auto* data = reinterpret_cast<const BYTE*>(sound_.text.c_str());
    // The empty name is the key's default value. The size is in bytes and counts the final null: 3
    // characters give (3 + 1) * 2 = 8.
    RegSetValueExW(sound_.key.get(), L"", 0, sound_.type, data,
                   static_cast<DWORD>((sound_.text.size() + 1) * sizeof(wchar_t)));
  }
  if (transitionsReady_) {
    const DWORD off = 0;
    RegSetValueExW(transitionsKey_.get(), transitionsValueName_.c_str(), 0, REG_DWORD,
                   reinterpret_cast<const BYTE*>(&off), sizeof off);
  }
  if (filesReady_) {
    DeleteFileNow(files_.html);
    DeleteFileNow(files_.jpg);
  }
  // Everything the record names has been undone: no later start repeats it.
  if (recordReady_) RegDeleteValueW(record_.key.get(), record_.valueName.c_str());
  // Otherwise the system goes on believing a saver runs after this process is gone.
  if (saverRunningReady_) {
    BOOL previous = FALSE;
    SystemParametersInfoW(SPI_SETSCREENSAVERRUNNING, FALSE, &previous, 0);
  }
}

void EmergencyRestore::InstallFatalErrorHandlers() {
  // Under a debugger the system does not call this filter, so this path has to be tried without
  // one.
  SetUnhandledExceptionFilter(OnUnhandledException);
  std::set_terminate(OnTerminate);
}

}  // namespace slideshow
